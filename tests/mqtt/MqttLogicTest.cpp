// The bridge's pure logic in one table: broker addresses, the sign's name, payloads, the waiting
// commands and the retry delays. Each row gives the result as a short text.
#include "mqtt/BridgeSettings.h"
#include "mqtt/CommandQueue.h"
#include "mqtt/Options.h"
#include "mqtt/Payload.h"
#include "mqtt/SignName.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>

using namespace tickerlux;
using namespace tickerlux::mqtt;

namespace {

using namespace tickerlux::mqtt;

std::string Url(const std::string& text)
{
    BrokerUrl url;
    if (ParseBrokerUrl(text, url))
        return "refused";
    return url.Display() + " host=" + url.host + " user=" + url.user +
           " password=" + url.password.value_or("none");
}

// The sign's name that `watch FEED --mqtt ... [--mqtt-name NAME]` settles on, or "refused".
std::string Name(const std::string& feed, const char* given = nullptr)
{
    MqttOptions options;
    options.url = "mqtt://broker";
    if (given)
        options.name = given;
    BridgeSettings settings;
    return ResolveBridgeSettings(options, feed, nullptr, settings) ? "refused"
                                                                   : settings.signName;
}

std::string Password(const char* url, const char* env)
{
    MqttOptions options;
    options.url = url;
    BridgeSettings settings;
    ResolveBridgeSettings(options, "shop.tlx", env, settings);
    return settings.broker.password.value_or("none");
}

std::string Message(const std::string& payload)
{
    const ReadPayload read = ReadCommand(CommandKind::Message, "t", payload);
    if (!read.command)
        return "refused";
    const Command& c = *read.command;
    return c.line + (c.colorIndex ? " color=" + std::to_string(*c.colorIndex) : "") +
           (c.condensed ? std::string(" condensed=") + (*c.condensed ? "1" : "0") : "");
}

// Pushes commands given as letters (m message, u update, c clear), each message's line its
// position; returns what waits, and what was dropped after '/'.
std::string Queue(const std::string& kinds)
{
    CCommandQueue queue;
    std::string dropped;
    for (std::size_t i = 0; i < kinds.size(); ++i) {
        Command command;
        command.kind = kinds[i] == 'm' ? CommandKind::Message
                       : kinds[i] == 'u' ? CommandKind::Update
                                         : CommandKind::Clear;
        command.line = std::to_string(i);
        if (const std::optional<Command> gone = queue.Push(command))
            dropped += " " + std::string(Describe(gone->kind)) + gone->line;
    }
    std::string waiting;
    while (const std::optional<Command> next = queue.Pop())
        waiting += std::string(waiting.empty() ? "" : " ") + Describe(next->kind)[0] +
                   (next->kind == CommandKind::Message ? next->line : "");
    return waiting + " /" + dropped;
}

std::string Delays()
{
    const RetryDelays retry;
    std::string text;
    auto delay = retry.first;
    for (int i = 0; i < 8; ++i, delay = retry.After(delay))
        text += std::to_string(delay.count()) + " ";
    return text;
}

struct LogicCase {
    const char* name;
    std::function<std::string()> run;
    std::string expected;
};

void PrintTo(const LogicCase& c, std::ostream* os)
{
    *os << c.name;
}

class MqttLogicTest : public testing::TestWithParam<LogicCase> {};

TEST_P(MqttLogicTest, GivesTheExpectedResult)
{
    EXPECT_EQ(GetParam().run(), GetParam().expected);
}

const LogicCase kCases[] = {
    {"UrlPlainTakesPort1883", [] { return Url("mqtt://broker"); },
     "mqtt://broker:1883 host=broker user= password=none"},
    {"UrlTlsTakesPort8883", [] { return Url("mqtts://broker.example"); },
     "mqtts://broker.example:8883 host=broker.example user= password=none"},
    {"UrlUserPasswordAndPortDecoded", [] { return Url("mqtt://me:p%40ss@10.1.2.3:1999"); },
     "mqtt://10.1.2.3:1999 host=10.1.2.3 user=me password=p@ss"},
    {"UrlIpv6Host", [] { return Url("mqtt://[::1]:1884/"); },
     "mqtt://[::1]:1884 host=::1 user= password=none"},
    {"UrlOtherSchemeRefused", [] { return Url("http://broker"); }, "refused"},
    {"UrlPathRefused", [] { return Url("mqtt://broker/topic"); }, "refused"},
    {"UrlPortZeroRefused", [] { return Url("mqtt://broker:0"); }, "refused"},
    {"UrlPasswordWithoutUserRefused", [] { return Url("mqtt://:secret@broker"); }, "refused"},
    {"PasswordFromTheEnvironment", [] { return Password("mqtt://me@broker", "secret"); },
     "secret"},
    {"PasswordInTheAddressWins", [] { return Password("mqtt://me:mine@broker", "secret"); },
     "mine"},
    {"NameFromTheFeedFile", [] { return Name("/srv/feeds/Shop Window.tlx"); }, "shop-window"},
    {"NameOneDashPerCharacter", [] { return Name("Caf\xc3\xa9_2.tlx"); }, "caf-_2"},
    {"NameGiven", [] { return Name("shop.tlx", "door"); }, "door"},
    {"NameEmptyRefused", [] { return Name("/srv/feeds/.tlx"); }, "refused"},
    {"NameAllRefused", [] { return Name("/srv/feeds/ALL.tlx"); }, "refused"},
    {"NameWithATopicLevelRefused", [] { return Name("shop.tlx", "a/b"); }, "refused"},
    {"MessagePlainTextFolded", [] { return Message("\xc5\x81odz \xe2\x80\x93 5 \xe2\x82\xac"); },
     "Lodz - 5 EUR"},
    {"MessageTextWithABraceInside", [] { return Message("say {hi}"); }, "say {hi}"},
    {"MessageJson", [] { return Message(R"( {"text":"Hi","color":"green","condensed":true})"); },
     "Hi color=5 condensed=1"},
    {"MessageJsonColourNumber", [] { return Message(R"({"text":"Hi","color":3})"); },
     "Hi color=3"},
    {"MessageBrokenJsonRefused", [] { return Message("{\"text\":"); }, "refused"},
    {"MessageJsonWithoutTextRefused", [] { return Message(R"({"text":5})"); }, "refused"},
    {"MessageUnknownColourRefused", [] { return Message(R"({"text":"a","color":"plaid"})"); },
     "refused"},
    {"PayloadOverTheLimitRefused",
     [] {
         return ReadCommand(CommandKind::Update, "t", std::string(kMaxPayloadBytes + 1, 'x'))
                    .command
                    ? "read"
                    : "refused";
     },
     "refused"},
    {"QueueUpdatesInARowMerge", [] { return Queue("uuucc"); }, "u c /"},
    {"QueueNothingMergesAcrossAMessage", [] { return Queue("umu"); }, "u m1 u /"},
    {"QueueMessagesNeverMerge", [] { return Queue("mm"); }, "m0 m1 /"},
    {"QueueSeventeenthDropsTheOldest", [] { return Queue(std::string(17, 'm')); },
     "m1 m2 m3 m4 m5 m6 m7 m8 m9 m10 m11 m12 m13 m14 m15 m16 / message0"},
    {"RetryDoublesUpToAMinute", Delays, "1000 2000 4000 8000 16000 32000 60000 60000 "},
};

INSTANTIATE_TEST_SUITE_P(Cases, MqttLogicTest, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<LogicCase>& row) {
                             return std::string(row.param.name);
                         });

} // namespace
