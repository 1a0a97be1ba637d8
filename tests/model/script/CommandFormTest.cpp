/*
 * Tests how the script registry tells apart operations that start with the same words, using a
 * registry built by slotRegistry. Each operation's callback writes a code for itself followed by
 * its arguments into the image bytes from kOut on. After run, a case reads those bytes back with
 * out and sees which operation ran and what it received. Upper-case words in an operation's words
 * are slots filled by the params of the same name. Further tests cover error messages, usage
 * strings, the compact listing of word sets, the refusal of registrations that overlap, and fixed
 * words winning over a shorter operation.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "script/Registry.h"
#include "script/Runner.h"

namespace kesr::script {
namespace {

// Operations that share their leading words and differ further on, through slots:
// each writes what it was given into a few bytes at kOut, so a case can see which
// one ran and with what.
constexpr std::size_t kOut = 300;

// Writes each value as one byte from kOut on, keeping only its low eight bits, and returns an
// empty Outcome.
Outcome record(SaveImage& image, std::initializer_list<std::int64_t> values)
{
    std::size_t at = kOut;
    for (std::int64_t v : values)
        image.bytes()[at++] = static_cast<std::uint8_t>(v);
    return {};
}

Registry slotRegistry()
{
    Registry r;
    // Shared by several forms, so A and B carry the range 0..7 wherever they appear.
    const Param a = integer("A", 0, 7, "first");
    const Param b = integer("B", 0, 7, "second");
    r.add({"pair A B relation", "relation", {a, b, integer("V", -100, 100)},
        [](SaveImage& image, const Args& x, Questions&) {
            return record(image, {1, x.integer("A"), x.integer("B"), x.integer("V")});
        }});
    r.add({"pair A B treaty", "treaty", {a, b, word("STATUS", {"peace", "war"})},
        [](SaveImage& image, const Args& x, Questions&) {
            return record(image, {2, x.integer("A"), x.integer("B"), x.word("STATUS") == "war"});
        }});
    // KIND is a word slot in the position where relation and treaty are fixed words; its words
    // research and trade don't clash with them.
    r.add({"pair A B KIND", "amounts",
        {a, b, word("KIND", {"research", "trade"}), integer("AMOUNT", -128, 127), optionalWord("MIRROR", {"mirror"})},
        [](SaveImage& image, const Args& x, Questions&) {
            return record(image,
                {x.word("KIND") == "trade" ? 4 : 3, x.integer("A"), x.integer("B"), x.integer("AMOUNT"),
                    x.optionWord("MIRROR").has_value()});
        }});
    // Here B stands after the fixed word spies, so "pair 4 spies 6 63" gives A 4, B 6, N 63.
    r.add({"pair A spies B", "spies", {a, b, integer("N", 0, 63)}, [](SaveImage& image, const Args& x, Questions&) {
               return record(image, {5, x.integer("A"), x.integer("B"), x.integer("N")});
           }});
    r.add({"pair A recall", "recall", {a}, [](SaveImage& image, const Args& x, Questions&) {
               return record(image, {6, x.integer("A")});
           }});
    // THING takes one or more of its words, and the true argument lets each carry a leading '-',
    // shown as [-] in its description.
    r.add({"pick A", "words", {a, wordList("THING", {"red", "green", "blue"}, true), option("size", 0, 9)},
        [](SaveImage& image, const Args& x, Questions&) {
            std::int64_t code = 0;
            for (const std::string& w : x.wordList())
                code = code * 10 + (w.front() == '-' ? 5 : 0) + (w.back() == 'd' ? 1 : w.back() == 'n' ? 2 : 3);
            return record(image, {7, x.integer("A"), code, x.option("size").value_or(0)});
        }});
    return r;
}

RunResult run(const Registry& r, SaveImage& image, const std::string& command)
{
    // Wraps the command as a one-line script labelled t:1.
    const std::vector<Line> lines = {{command, "t:1"}};
    return runScript(r, image, lines);
}

std::vector<int> out(const SaveImage& image, int n)
{
    std::vector<int> v;
    for (int i = 0; i < n; ++i)
        v.push_back(static_cast<std::int8_t>(image.bytes()[kOut + static_cast<std::size_t>(i)]));
    return v;
}

TEST(CommandForm, SlotsTellOperationsApartWordByWord)
{
    // The third word of "pair 3 1 research -5" picks the amounts form, and the absent mirror
    // records 0.
    struct Case {
        const char* command;
        std::vector<int> written;
    };
    const Case cases[] = {
        {"pair 2 5 relation -40", {1, 2, 5, -40}},
        {"pair 0 7 treaty war", {2, 0, 7, 1}},
        {"pair 3 1 research -5", {3, 3, 1, -5, 0}},
        {"pair 3 1 trade 127 mirror", {4, 3, 1, 127, 1}},
        {"pair 4 spies 6 63", {5, 4, 6, 63}},
        {"pair 6 recall", {6, 6}},
        {"pick 1 red -blue", {7, 1, 18, 0}},
        {"pick 2 -green blue size=4", {7, 2, 73, 4}},
    };
    const Registry r = slotRegistry();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        SaveImage image;
        const RunResult result = run(r, image, c.command);
        ASSERT_TRUE(result.ok()) << result.failure->text();
        EXPECT_EQ(out(image, static_cast<int>(c.written.size())), c.written);
    }
}

TEST(CommandForm, WrongArgumentsGiveClearMessagesAndChangeNothing)
{
    // Each failing command must leave the fresh image as it was and name the slot, word or form at
    // fault.
    struct Case {
        const char* command;
        const char* message;
    };
    const Case cases[] = {
        // A slot takes any number while matching; its range is checked with the arguments.
        {"pair 9 1 relation 5", "A takes 0..7, not 9"},
        {"pair 1 -1 treaty war", "B takes 0..7, not -1"},
        {"pair 1 2 relation 101", "V takes -100..100, not 101"},
        {"pair 1 2 treaty truce", "STATUS: 'truce' is not one of peace, war"},
        {"pair 1 2 trade 5 both", "MIRROR: 'both' is not one of mirror"},
        {"pair 1 2 trade 5 mirror mirror", "too many arguments at 'mirror'"},
        {"pair 1 2 trade", "missing AMOUNT; usage: pair A B research|trade AMOUNT [mirror]"},
        {"pair 1 spies 2", "missing N; usage: pair A spies B N"},
        // No operation has this form: the message lists those that start alike.
        {"pair 1 2 relashun 5",
            "no pair command has this form; the forms are: pair A B relation V; pair A B treaty peace|war"},
        {"pair one 2 relation 5", "the forms are:"},
        {"pair", "the forms are:"},
        {"pick 1", "missing THING"},
        {"pick 1 purple", "THING: 'purple' is not one of red, green, blue"},
        {"pick 1 -purple", "THING: 'purple' is not one of red, green, blue"},
        {"pick 1 red size=10", "size takes 0..9, not 10"},
    };
    const Registry r = slotRegistry();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        SaveImage image;
        const SaveImage before = image;
        const RunResult result = run(r, image, c.command);
        ASSERT_FALSE(result.ok());
        EXPECT_NE(result.failure->message.find(c.message), std::string::npos) << result.failure->message;
        EXPECT_TRUE(image == before);
    }
}

TEST(CommandForm, UsageShowsEachSlotAsItsParameter)
{
    // usage shows integer slots by name, word slots as their words joined by |, an optional word
    // in brackets, a word list as THING... and an option as [size=N].
    const Registry r = slotRegistry();
    std::vector<std::string> usages;
    for (const Operation& op : r.operations())
        usages.push_back(usage(op));
    const std::vector<std::string> expected = {
        "pair A B relation V",
        "pair A B treaty peace|war",
        "pair A B research|trade AMOUNT [mirror]",
        "pair A spies B N",
        "pair A recall",
        "pick A THING... [size=N]",
    };
    EXPECT_EQ(usages, expected);
    EXPECT_EQ(describe(r.operations()[5].params[1]), "THING: [-]red|green|blue");
    EXPECT_EQ(describe(r.operations()[1].params[0]), "A: 0..7");
}

TEST(CommandForm, LongWordSetsAreListedCompactly)
{
    // Runs of consecutive numbers collapse to ranges, positive or negative. An option whose words
    // are every FROM:TO pairing of two sets is described by those sets; rules holds all 16
    // pairings of {0, 1, 2, all} and {0, 1, 2, random}.
    std::vector<std::string> systems = {"all"};
    for (int i = 0; i <= 71; ++i)
        systems.push_back(std::to_string(i));
    std::vector<std::string> rules;
    for (const char* from : {"0", "1", "2", "all"})
        for (const char* to : {"0", "1", "2", "random"})
            rules.push_back(std::string(from) + ':' + to);
    struct Case {
        Param param;
        const char* shown;
    };
    const Case cases[] = {
        {word("I", systems), "I: all|0..71"},
        {word("CODE", {"0", "2", "3", "4", "10", "11"}), "CODE: 0|2..4|10|11"},
        {word("S", {"-2", "-1", "0", "1", "5"}), "S: -2..1|5"},
        {option("size", rules), "size=FROM:TO, FROM 0..2|all, TO 0..2|random"},
        // Not every pairing: listed as they are.
        {option("odd", {"0:1", "1:0"}), "odd=0:1|1:0"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(describe(c.param), c.shown);

    // In usage the pairing option shows as FROM:TO and the five-word mode option as WORD.
    Operation op{"galaxy auto", "", {option("size", rules), option("mode", {"a", "b", "c", "d", "e"})}, {}};
    EXPECT_EQ(usage(op), "galaxy auto [size=FROM:TO] [mode=WORD]");
}

TEST(CommandForm, OperationsThatWouldMatchTheSameCommandsAreRefused)
{
    // Registering throws std::logic_error when the new form would accept a command an existing
    // form already accepts, and each case expects the throw or its absence. "pair A B" passes
    // because no form takes exactly two numbers after pair.
    auto noop = [](SaveImage&, const Args&, Questions&) { return Outcome{}; };
    struct Case {
        const char* words;
        std::vector<Param> params;
        bool refused;
    };
    const Case cases[] = {
        {"pair A B relation", {integer("A", 0, 1), integer("B", 0, 1), integer("V", 0, 1)}, true},
        // Another name for the slots changes nothing: the same commands match.
        {"pair X Y relation", {integer("X", 0, 1), integer("Y", 0, 1)}, true},
        // A word slot that takes a fixed word of another operation.
        {"pair A B WHAT", {integer("A", 0, 1), integer("B", 0, 1), word("WHAT", {"treaty", "alliance"})}, true},
        {"pair A B WHAT", {integer("A", 0, 1), integer("B", 0, 1), word("WHAT", {"alliance"})}, false},
        // A word where the others take a number.
        {"pair A B", {integer("A", 0, 1), integer("B", 0, 1)}, false},
        {"pair all B relation", {integer("B", 0, 1)}, false}, {"A pair", {integer("A", 0, 1)}, true}, // a slot first
        {"pair A A", {integer("A", 0, 1)}, true},                                                     // a slot twice
        {"pair A go", {integer("A", 0, 1), optionalWord("W", {"x"}), integer("N", 0, 1)}, true},
        {"pair W go", {optionalWord("W", {"x"})}, true}, // an optional word in the command
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.words);
        Registry r = slotRegistry();
        // Each case adds to a freshly built registry, so an accepted case can't affect the next.
        const Operation op{c.words, "test", c.params, noop};
        if (c.refused)
            EXPECT_THROW(r.add(op), std::logic_error);
        else
            EXPECT_NO_THROW(r.add(op));
    }
}

TEST(CommandForm, FixedWordsWinOverShorterOperations)
{
    // "pair 1 recall" still reaches recall (code 6) after a form taking A and a list is added.
    // "pair 1 5 6", which no earlier form accepts, reaches the new one (code 9). The image is
    // reused, so only the first byte is compared.
    Registry r = slotRegistry();
    r.add({"pair A", "shorter", {integer("A", 0, 7), list("REST", 0, 99, false)},
        [](SaveImage& image, const Args&, Questions&) { return record(image, {9}); }});
    SaveImage image;
    ASSERT_TRUE(run(r, image, "pair 1 recall").ok());
    EXPECT_EQ(out(image, 1), std::vector<int>{6});
    ASSERT_TRUE(run(r, image, "pair 1 5 6").ok());
    EXPECT_EQ(out(image, 1), std::vector<int>{9});
}

} // namespace
} // namespace kesr::script
