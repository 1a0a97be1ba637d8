/*
 * Checks the script runner against a small registry built here rather than the game's.
 * testRegistry describes one table of eight counters held in a few bytes of a blank image, fields
 * that clamp, are read-only, are range-checked, hold text or form an array, and operations with
 * integer, list, word, flag and option parameters. One operation asks questions and another draws
 * random numbers. Fixture fills the image and numbers each command "t:N" before runScript runs the
 * lines, so the tests can check output, notes, failure messages and whether the image changed. The
 * last two tests check the registry's bookkeeping and every row of the real registry.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/LanguageTable.h"
#include "core/Random.h"
#include "hub/Commands.h"
#include "script/Registry.h"
#include "script/Runner.h"

namespace kesr::script {
namespace {

// A table of eight one-byte "counters" at the start of the image, counters 0..count-1
// in use (the count is byte 100), and operations that show each kind of parameter.
constexpr std::size_t kCounters = 10;
// This byte holds how many counters are in use; counter i is in use when i is below it.
constexpr std::size_t kCount = 100;
constexpr std::size_t kLabel = 20;  // a text field of 6 characters per counter, 8 bytes apart
// kAsked + 1 holds the loud flag and kAsked + 2 whether the colour was blue.
constexpr std::size_t kAsked = 200; // what the asking operation stored
constexpr std::size_t kDrawn = 210; // what the random operation drew

// Counters are plain unsigned bytes from kCounters on, so additions wrap modulo 256.
int counter(const SaveImage& image, int i) { return image.bytes()[kCounters + static_cast<std::size_t>(i)]; }

Registry testRegistry()
{
    Registry r;
    // Capacity is 8 whatever the image holds, while use depends on byte kCount, so counters 4..7
    // exist but are not in use in the fixture.
    r.addTable({"counter", "test counters", [](const SaveImage&) { return 8; },
        [](const SaveImage& image, int i) { return i >= 0 && i < image.bytes()[kCount]; }, {}});
    FieldAccess value;
    value.name = "value";
    value.min = 0;
    value.max = 99;
    value.clamps = true;
    value.get = [](const SaveImage& image, int i, int) -> Value { return std::int64_t{counter(image, i)}; };
    // Stores the value limited to 0..99 and reports whether it had to change it. For example, 150
    // is stored as 99 with the flag set, which the runner turns into a note.
    value.set = [](SaveImage& image, int i, int, const Value& v, Questions&) {
        const std::int64_t n = std::clamp<std::int64_t>(std::get<std::int64_t>(v), 0, 99);
        image.bytes()[kCounters + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(n);
        return SetResult{n, n != std::get<std::int64_t>(v), {}};
    };
    r.addField("counter", value);

    // With no setter, a set on this field is refused as not editable.
    FieldAccess parity; // read-only
    parity.name = "parity";
    parity.min = 0;
    parity.max = 1;
    parity.get = [](const SaveImage& image, int i, int) -> Value { return std::int64_t{counter(image, i) % 2}; };
    r.addField("counter", parity);

    // It reuses value's accessors but leaves clamps unset, so the runner refuses 4 against 1..3
    // instead of letting the setter's 0..99 limit apply.
    FieldAccess kind; // a choice: refused outside 1..3
    kind.name = "kind";
    kind.min = 1;
    kind.max = 3;
    kind.get = value.get;
    kind.set = value.set;
    r.addField("counter", kind);

    FieldAccess label;
    label.name = "label";
    label.type = ValueType::Text;
    label.max = 6;
    label.get = [](const SaveImage& image, int i, int) -> Value {
        // Counter 2's label starts at 20 + 16 = 36.
        return fieldText(image.bytes().subspan(kLabel + 8 * static_cast<std::size_t>(i), 6));
    };
    label.set = [](SaveImage& image, int i, int, const Value& v, Questions&) {
        // The runner hands over text already in the image's one-byte characters, which is why ö of
        // "Größe" lands as one byte at 38. Seven bytes are cleared, so a shorter name is followed
        // by a zero and by nothing of the old one.
        std::string text = std::get<std::string>(v).substr(0, 6);
        auto field = image.bytes().subspan(kLabel + 8 * static_cast<std::size_t>(i), 7);
        std::fill(field.begin(), field.end(), 0);
        std::copy(text.begin(), text.end(), field.begin());
        return SetResult{text, false, {}};
    };
    r.addField("counter", label);

    FieldAccess bits; // an array of four elements
    bits.name = "bit";
    bits.min = 0;
    bits.max = 1;
    bits.count = 4;
    // There is no setter, so bits are only read, one element per bit.
    bits.get = [](const SaveImage& image, int i, int e) -> Value { return std::int64_t{(counter(image, i) >> e) & 1}; };
    r.addField("counter", bits);

    // The parameters check N against -5..5 and each listed index against 0..7. Whether a counter
    // is in use is the operation's own check, so index 6 passes parsing and fails here. A repeated
    // index is added twice.
    r.add({"counter add", "add to counters", {integer("N", -5, 5), list("I", 0, 7)},
        [](SaveImage& image, const Args& a, Questions&) {
            Outcome o;
            for (std::int64_t i : a.list()) {
                if (i >= image.bytes()[kCount])
                    throw ScriptError("counter " + std::to_string(i) + " is not in use");
                // The cast and += wrap within the byte; for example, adding -1 to 11 gives 10.
                image.bytes()[kCounters + static_cast<std::size_t>(i)] += static_cast<std::uint8_t>(a.integer("N"));
            }
            o.notes.push_back("added");
            return o;
        }});
    r.add({"counter ask", "asks before it stores",
        {word("MODE", {"once", "twice"}), flag("loud"), option("base", 0, 9), option("colour", {"red", "blue"})},
        [](SaveImage& image, const Args& a, Questions& q) {
            // Each answer appends a digit to the stored number: yes 1, no 2. With base=4 and one
            // no this gives 4 * 10 + 2 = 42; twice with no then yes it goes 0 to 2 to 21.
            const int times = a.word("MODE") == "twice" ? 2 : 1;
            std::uint8_t stored = static_cast<std::uint8_t>(a.option("base").value_or(0));
            for (int i = 0; i < times; ++i) {
                Question question;
                question.textId = 1541;
                question.buttons = Buttons::YesNoCancel;
                const Answer answer = q.ask(question);
                // Cancel returns before any byte is written, so the asked bytes stay 0.
                if (answer == Answer::Cancel)
                    return Outcome{};
                stored = static_cast<std::uint8_t>(stored * 10 + (answer == Answer::Yes ? 1 : 2));
            }
            image.bytes()[kAsked] = stored;
            image.bytes()[kAsked + 1] = a.flag("loud");
            image.bytes()[kAsked + 2] = a.optionWord("colour") == "blue";
            return Outcome{};
        }});
    r.add({"counter", "prints the counters in use", {}, [](SaveImage& image, const Args&, Questions&) {
               Outcome o;
               for (int i = 0; i < image.bytes()[kCount]; ++i)
                   o.output.push_back(std::to_string(counter(image, i)));
               return o;
           }});
    r.add({"draw", "draws a random number", {}, [](SaveImage& image, const Args&, Questions&) {
               // The number comes from the program-wide generator, which the "seed" command sets.
               image.bytes()[kDrawn] = static_cast<std::uint8_t>(programRandom().below(250));
               return Outcome{};
           }});
    return r;
}

// All eight counters hold 10..17, with the first four in use. Each test builds its own fixture, so
// no state carries over in the image.
struct Fixture {
    Registry registry = testRegistry();
    SaveImage image;
    Fixture()
    {
        image.bytes()[kCount] = 4;
        for (int i = 0; i < 8; ++i)
            image.bytes()[kCounters + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(10 + i);
    }
    // Lines are numbered from 1 as "t:1", "t:2" and so on, and failures and notes carry these
    // origins. When texts is given, the runner can quote question texts from it.
    RunResult run(std::vector<std::string> commands, const LanguageTable* texts = nullptr)
    {
        std::vector<Line> lines;
        for (std::size_t i = 0; i < commands.size(); ++i)
            lines.push_back({commands[i], "t:" + std::to_string(i + 1)});
        return runScript(registry, image, lines, texts);
    }
};

TEST(ScriptRun, SetGetAndSelections)
{
    Fixture f;
    // Filters combine with AND, so value!=7,parity=1 selects only counter 3 after the set. A
    // single target prints the bare value, and an array without element prints all its elements on
    // one line. A selection prints one "name = value" line per record in use.
    RunResult r = f.run(
        {"set counter[1].value 42", "get counter[1].value", "get counter[*].value", "set counter[*:parity=0].value 7",
            "get counter[*:value=7].value", "get counter[*:value!=7,parity=1].value", "get counter[3].bit",
            "get counter[3].bit[2]", "set counter[2].label \"Größe\"", "get counter[*:label=Größe].label"});
    ASSERT_TRUE(r.ok()) << r.failure->text();
    const std::vector<std::string> expected = {
        "42",
        "counter[0].value = 10",
        "counter[1].value = 42",
        "counter[2].value = 12",
        "counter[3].value = 13",
        // 10, 42 and 12 were even: all three are 7 now; 13 stays.
        "counter[0].value = 7",
        "counter[1].value = 7",
        "counter[2].value = 7",
        "counter[3].value = 13",
        "1 0 1 1", // 13 = 1101b, low bit first
        "1",
        "counter[2].label = Größe",
    };
    EXPECT_EQ(r.output, expected);
    EXPECT_EQ(counter(f.image, 3), 13);
    EXPECT_EQ(counter(f.image, 4), 14) << "a record not in use is never selected";
    // The name is stored in the image's characters (Windows-1252): ö is one byte.
    EXPECT_EQ(f.image.bytes()[kLabel + 16 + 2], 0xF6);
}

TEST(ScriptRun, ClampedValuesAndEmptySelectionsAreReported)
{
    Fixture f;
    // The second set matches no counter; that gives a note, not a failure.
    RunResult r = f.run({"set counter[0].value 150", "set counter[*:value=55].value 1"});
    ASSERT_TRUE(r.ok()) << r.failure->text();
    EXPECT_EQ(counter(f.image, 0), 99);
    const std::vector<std::string> notes
        = {"t:1: counter[0].value: 150 clamped to 99", "t:2: no counter matches counter[*:value=55].value"};
    EXPECT_EQ(r.notes, notes);
}

TEST(ScriptRun, ErrorsNameTheLineAndTheCommandAndNothingIsApplied)
{
    struct Case {
        const char* command;
        const char* message;
    };
    // The cases cover unknown names, ranges of index, element and value, missing arguments,
    // argument parsing of operations, and the built-in seed and answer commands. 4294967296 is one
    // past the largest 32-bit value, so seed rejects it.
    const Case cases[] = {
        {"set planet[0].value 1", "unknown table 'planet' (tables: counter)"},
        {"set counter[0].colour 1", "unknown field 'colour' of counter"},
        {"set counter[8].value 1", "counter 8 is out of range (0..7)"},
        {"set counter[-1].value 1", "counter -1 is out of range (0..7)"},
        {"set counter[5].value 1", "counter 5 is not in use"},
        {"set counter[0].value many", "value 'many' is not a number"},
        {"set counter[0].value", "usage: set TABLE[INDEX].FIELD VALUE"},
        {"set counter[0].parity 1", "counter.parity is not editable yet"},
        {"set counter[0].kind 4", "counter.kind takes 1..3, not 4"},
        {"set counter[0].bit 1", "counter.bit holds 4 values: write bit[0..3]"},
        {"get counter[0].bit[4]", "counter.bit[4] is out of range (0..3)"},
        {"get counter[0].value[1]", "counter.value is a single value, not a list"},
        {"get counter[*:value=x].value", "value 'x' is not a number"},
        {"get counter[0]", "'counter[0]' is not TABLE[INDEX].FIELD"},
        {"frobnicate 3", "unknown command 'frobnicate'"},
        {"counter add 9 1", "N takes -5..5, not 9"},
        {"counter add 1", "missing I; usage: counter add N I..."},
        {"counter add x 1", "N: 'x' is not a number"},
        {"counter add 1 2 6", "counter 6 is not in use"},
        {"counter ask sometimes", "MODE: 'sometimes' is not one of once, twice"},
        {"counter ask once --quiet", "unknown flag '--quiet'"},
        {"counter ask once base=10", "base takes 0..9, not 10"},
        {"counter ask once colour=green", "colour: 'green' is not one of red, blue"},
        {"counter ask once size=1", "unknown option 'size'"},
        {"counter ask once twice", "too many arguments at 'twice'"},
        {"counter 1", "too many arguments at '1'"},
        {"seed x", "usage: seed N"},
        {"seed 4294967296", "usage: seed N"},
        {"answer perhaps", "'perhaps' is no answer"},
        {"set counter[0].label \"open", "a quote is not closed"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        Fixture f;
        const SaveImage before = f.image;
        // The failing command sits third, after two that change the image and before one more, so
        // the equal image shows the script is applied whole or not at all. For "counter add 1 2
        // 6", counter 2 is raised inside the operation before 6 is refused, yet the image still
        // compares equal.
        RunResult r = f.run({"set counter[0].value 50", "counter add 1 1 2", c.command, "set counter[3].value 60"});
        ASSERT_FALSE(r.ok());
        EXPECT_EQ(r.failure->origin, "t:3");
        EXPECT_EQ(r.failure->command, c.command);
        EXPECT_NE(r.failure->message.find(c.message), std::string::npos) << r.failure->message;
        // text() starts with the origin and the command, each followed by ": ", before the
        // message.
        EXPECT_EQ(r.failure->text().rfind(std::string("t:3: ") + c.command + ": ", 0), 0u) << r.failure->text();
        EXPECT_TRUE(f.image == before) << "the commands before the failure must not reach the image";
    }
}

TEST(ScriptRun, ATextThatCannotBeStoredAsWrittenIsRefusedAndTheMessageShowsWhy)
{
    struct Case {
        const char* what;
        std::string command;
        const char* message;
    };
    // Each of these texts would change if stored. A NUL would cut the name short, and the other
    // two cannot be written in the image's one-byte characters, so the script fails.
    const Case cases[] = {
        {"a NUL would end the name early", std::string("set counter[0].label \"ab") + '\0' + "cd\"",
            "cannot hold the character NUL"},
        {"invalid UTF-8", "set counter[0].label \"a\xFF\xFE\"", "is not UTF-8 of characters a save can hold"},
        {"outside Windows-1252", "set counter[0].label \"\xE2\x88\x9E\"", "is not UTF-8 of characters a save can hold"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Fixture f;
        const SaveImage before = f.image;
        const RunResult r = f.run({c.command});
        ASSERT_FALSE(r.ok());
        EXPECT_NE(r.failure->message.find(c.message), std::string::npos) << r.failure->message;
        // One line for a terminal: no NUL or other control character hides the reason.
        const std::string shown = r.failure->text();
        EXPECT_EQ(shown.find_first_of(std::string("\0\n\r", 3)), std::string::npos);
        EXPECT_NE(shown.find(c.message), std::string::npos) << shown;
        EXPECT_TRUE(f.image == before);
    }
}

TEST(ScriptRun, AHugeFailingLineIsShownByItsBeginningOnly)
{
    Fixture f;
    // 10u << 20 is 10485760 characters. The shown text is cut to its beginning yet keeps the
    // reason, and the check for "bytes)" expects a parenthesised byte count.
    const std::string value(10u << 20, '7');
    const RunResult r = f.run({"set counter[0].value x" + value});
    ASSERT_FALSE(r.ok());
    const std::string shown = r.failure->text();
    EXPECT_LT(shown.size(), 1000u);
    EXPECT_NE(shown.find("is not a number"), std::string::npos) << shown.substr(0, 300);
    EXPECT_NE(shown.find("bytes)"), std::string::npos);
}

TEST(ScriptRun, OperationsTakeTheirArguments)
{
    Fixture f;
    // Counter 0 goes from 10 to 12, and counter 3 goes from 13 to 15 to 17 because it is listed
    // twice. Counter 1 goes from 11 to 10.
    RunResult r = f.run({"counter add 2 0 3 3", "counter add -1 1", "counter"});
    ASSERT_TRUE(r.ok()) << r.failure->text();
    const std::vector<std::string> out = {"12", "10", "12", "17"};
    EXPECT_EQ(r.output, out);
    EXPECT_EQ(r.notes, (std::vector<std::string>{"t:1: added", "t:2: added"}));
}

TEST(ScriptRun, AnswersAreTakenInOrderAcrossCommands)
{
    struct Case {
        std::vector<std::string> commands;
        int stored; // byte kAsked, -1: the script fails
        bool flagged = false;
        bool blue = false;
        std::size_t unused = 0;
    };
    // Answers queue up across "answer" commands and later questions use them in order, so "answer
    // yes no" before two single asks gives yes then no, and the byte ends as 2. Answers left over
    // at the end give a single note, here for the spare yes and ok. Too few answers fail the
    // script, and then nothing is stored.
    const Case cases[] = {
        {{"answer yes", "counter ask once"}, 1},
        {{"answer no", "counter ask once base=4 --loud colour=blue"}, 42, true, true},
        // A flag written as a bare word.
        {{"answer no", "counter ask once loud base=4"}, 42, true},
        {{"answer no yes", "counter ask twice"}, 21},
        {{"answer yes", "answer no", "counter ask twice"}, 12},
        {{"answer yes no", "counter ask once", "counter ask once"}, 2},
        {{"answer cancel", "counter ask once"}, 0},
        {{"answer yes yes ok", "counter ask once"}, 1, false, false, 2},
        {{"counter ask once"}, -1},
        {{"answer yes", "counter ask twice"}, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.commands.back());
        Fixture f;
        const RunResult r = f.run(c.commands);
        if (c.stored < 0) {
            ASSERT_FALSE(r.ok());
            EXPECT_NE(r.failure->message.find("unanswered question 1541"), std::string::npos) << r.failure->message;
            EXPECT_EQ(f.image.bytes()[kAsked], 0);
            continue;
        }
        ASSERT_TRUE(r.ok()) << r.failure->text();
        EXPECT_EQ(f.image.bytes()[kAsked], c.stored);
        EXPECT_EQ(f.image.bytes()[kAsked + 1], c.flagged);
        EXPECT_EQ(f.image.bytes()[kAsked + 2], c.blue);
        EXPECT_EQ(r.notes.size(), c.unused ? 1u : 0u);
    }
}

TEST(ScriptRun, AnUnansweredQuestionIsQuotedFromTheTexts)
{
    Fixture f;
    // build(1) fills the language table, so the failure message can quote the question's text from
    // it.
    LanguageTable texts;
    texts.build(1);
    const RunResult r = f.run({"counter ask once"}, &texts);
    ASSERT_FALSE(r.ok());
    EXPECT_NE(r.failure->message.find("\"Änderungen übernehmen?\""), std::string::npos) << r.failure->message;
}

TEST(ScriptRun, SeedMakesRandomOperationsRepeatable)
{
    // Fixture a draws once, right after seed 77. Fixture b draws from the generator left at seed
    // 1, then reseeds and draws again, overwriting the byte. Both bytes equal the first draw of a
    // Random seeded with 77.
    programRandom().seed(1);
    Fixture a;
    ASSERT_TRUE(a.run({"seed 77", "draw"}).ok());
    Fixture b;
    ASSERT_TRUE(b.run({"draw", "seed 77", "draw"}).ok());
    EXPECT_EQ(a.image.bytes()[kDrawn], b.image.bytes()[kDrawn]);
    Random expected;
    expected.seed(77);
    EXPECT_EQ(a.image.bytes()[kDrawn], expected.below(250));

    // A script that fails leaves the generator where it was.
    programRandom().seed(5);
    Fixture c;
    ASSERT_FALSE(c.run({"seed 9", "draw", "frobnicate"}).ok());
    EXPECT_EQ(programRandom().state(), 5u);
    programRandom().seed(1);
}

TEST(ScriptRegistry, RowsAreAddedOnce)
{
    Registry r = testRegistry();
    // Adding an operation whose words are taken, or a table whose name exists, throws logic_error
    // instead of replacing the row. So does setting a setter on an unknown field or table.
    EXPECT_THROW(r.add({"counter add", "again", {}, [](SaveImage&, const Args&, Questions&) { return Outcome{}; }}),
        std::logic_error);
    EXPECT_THROW(
        r.addTable({"counter", "", [](const SaveImage&) { return 1; }, [](const SaveImage&, int) { return true; }, {}}),
        std::logic_error);
    EXPECT_THROW(r.setSetter("counter", "nothing", {}), std::logic_error);
    EXPECT_THROW(r.setSetter("nothing", "value", {}), std::logic_error);

    // The longest words win: "counter add" before "counter".
    std::size_t used = 0;
    const std::vector<std::string> words = {"counter", "add", "1"};
    const Operation* op = r.match(words, used);
    ASSERT_NE(op, nullptr);
    EXPECT_EQ(op->words, "counter add");
    EXPECT_EQ(used, 2u);
    // usage shows the literal words, the MODE choices joined by |, the flag as [--loud], and
    // options as [name=N] or [name=a|b].
    EXPECT_EQ(usage(*r.match({"counter", "ask"}, used)), "counter ask once|twice [--loud] [base=N] [colour=red|blue]");
}

TEST(ScriptRegistry, EveryPageRowIsWellFormed)
{
    const Registry& r = registry();
    // The registry must hold these nine tables; the loop below checks every table it has, these
    // and any others.
    const std::vector<std::string> tables
        = {"star", "nebula", "planet", "colony", "ship", "player", "leader", "galaxy", "diplomacy"};
    for (const std::string& name : tables)
        EXPECT_NE(r.table(name), nullptr) << name;
    const SaveImage empty;
    for (const Table& t : r.tables()) {
        // Even a blank default image must give each table a positive capacity.
        EXPECT_GT(t.capacity(empty), 0) << t.name;
        for (const FieldAccess& f : t.fields) {
            SCOPED_TRACE(t.name + "." + f.name);
            EXPECT_FALSE(f.meaning.empty());
            EXPECT_LE(f.min, f.max);
            EXPECT_GE(f.count, 1);
            for (char c : f.name)
                EXPECT_TRUE((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_') << "snake_case";
        }
    }
    for (const Operation& op : r.operations()) {
        SCOPED_TRACE(op.words);
        EXPECT_FALSE(op.summary.empty());
        // The page-operations fuzz target holds every operation to the bytes it declares.
        EXPECT_TRUE(op.touches) << "declares no byte regions";
        // A command of this form: each slot filled with a value it takes.
        std::size_t used = 0;
        std::vector<std::string> words;
        // Integer slots take their maximum and other slots their last word. Matching the command
        // back must find this operation and use every word, so no other row can claim it.
        for (const std::string& w : patternWords(op)) {
            const Param* slot = slotParam(op, w);
            words.push_back(!slot                      ? w
                    : slot->kind == ParamKind::Integer ? std::to_string(slot->max)
                                                       : slot->words.back());
        }
        EXPECT_EQ(r.match(words, used), &op) << "another operation hides it";
        EXPECT_EQ(used, words.size());
        for (const Param& p : op.params) {
            EXPECT_FALSE(p.name.empty());
            if (p.kind == ParamKind::Word) {
                EXPECT_FALSE(p.words.empty()) << p.name;
            }
            // Only integer parameters and lists without words carry a numeric range that must be
            // in order.
            if (p.kind == ParamKind::Integer || (p.kind == ParamKind::List && p.words.empty())) {
                EXPECT_LE(p.min, p.max) << p.name;
            }
        }
    }
}

} // namespace
} // namespace kesr::script
