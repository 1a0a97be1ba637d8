/*
 * Checks the script parser's pure functions. tokenize splits a command into words, parseNumber
 * reads a decimal integer, parseTarget splits TABLE[INDEX].FIELD expressions with optional filters
 * and element, and splitScript turns script text into numbered lines. Each test is table-driven,
 * so a failing case names itself through SCOPED_TRACE.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "script/Runner.h"

namespace kesr::script {
namespace {

TEST(ScriptParse, Tokenize)
{
    struct Case {
        const char* command;
        std::vector<std::string> words;
    };
    const Case cases[] = {
        {"set player[0].tax_rate 30", {"set", "player[0].tax_rate", "30"}},
        {"  get\tplayer[1].race  ", {"get", "player[1].race"}},
        {"set player[0].civilization_name \"Neue Ordnung\"", {"set", "player[0].civilization_name", "Neue Ordnung"}},
        {R"(set x "say \"hi\" \\ ok")", {"set", "x", "say \"hi\" \\ ok"}},
        {"set x \"# not a comment\" # a comment", {"set", "x", "# not a comment"}},
        {"# only a comment", {}},
        {"set x \"\"", {"set", "x", ""}},
        {"name=\"a b\"", {"name=a b"}},
        {R"(set x "C:\path")", {"set", "x", "C:\\path"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        EXPECT_EQ(tokenize(c.command), c.words);
    }
    // A quote left open is an error rather than a word running to the end of the line.
    EXPECT_THROW(tokenize("set x \"open"), ScriptError);
}

TEST(ScriptParse, Numbers)
{
    struct Case {
        const char* text;
        std::optional<std::int64_t> value;
    };
    // Only an optional sign followed by decimal digits is accepted: no spaces, hex prefix or
    // fraction. A bare sign or empty text is no number. 1 << 48 is 281474976710656.
    const Case cases[] = {
        {"0", 0},
        {"42", 42},
        {"-7", -7},
        {"+5", 5},
        {"", std::nullopt},
        {"-", std::nullopt},
        {"12a", std::nullopt},
        {"0x10", std::nullopt},
        {"1.5", std::nullopt},
        {" 1", std::nullopt},
        // Far beyond every field: saturates instead of wrapping, so it is clamped like any large number.
        {"99999999999999999999999999", std::int64_t{1} << 48},
        {"-99999999999999999999999999", -(std::int64_t{1} << 48)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(parseNumber(c.text), c.value);
    }
}

TEST(ScriptParse, Targets)
{
    {
        const Target t = parseTarget("player[3].tax_rate");
        EXPECT_EQ(t.table, "player");
        EXPECT_EQ(t.index, 3);
        EXPECT_TRUE(t.filters.empty());
        EXPECT_EQ(t.field, "tax_rate");
        EXPECT_FALSE(t.element);
    }
    {
        const Target t = parseTarget("diplomacy[*].relation[5]");
        EXPECT_FALSE(t.index);
        EXPECT_EQ(t.field, "relation");
        EXPECT_EQ(t.element, 5);
    }
    {
        // Filters after "*:" are comma-separated FIELD=VALUE or FIELD!=VALUE. A filter field may
        // carry its own element, and a value may contain spaces, as "Falke II" shows.
        const Target t = parseTarget("ship[*:owner!=0,weapon[2]=7,name=Falke II].shield");
        EXPECT_FALSE(t.index);
        ASSERT_EQ(t.filters.size(), 3u);
        EXPECT_EQ(t.filters[0].field, "owner");
        EXPECT_EQ(t.filters[0].value, "0");
        EXPECT_TRUE(t.filters[0].negated);
        EXPECT_FALSE(t.filters[1].negated);
        EXPECT_EQ(t.filters[1].field, "weapon");
        EXPECT_EQ(t.filters[1].element, 2);
        EXPECT_EQ(t.filters[1].value, "7");
        EXPECT_EQ(t.filters[2].value, "Falke II");
        EXPECT_EQ(t.field, "shield");
    }
    {
        // A negative index parses; the runner says it is out of range.
        EXPECT_EQ(parseTarget("star[-1].x").index, -1);
    }
    // Each of these is refused: a missing index or field, a non-numeric index or element, text
    // where a dot or closing bracket must stand, a filter without operator or field, and a
    // negative element, unlike the negative index above.
    const char* bad[] = {
        "player",
        "player.tax_rate",
        "[0].tax_rate",
        "player[a].tax_rate",
        "player[0].",
        "player[0]tax_rate",
        "player[*:owner].x",
        "player[*x].y",
        "player[0].relation[x]",
        "player[0].relation[1]x",
        "player[0].relation[",
        "player[0].relation[-1]",
        "player[*:!=3].x",
    };
    for (const char* expr : bad) {
        SCOPED_TRACE(expr);
        EXPECT_THROW(parseTarget(expr), ScriptError);
    }
}

TEST(ScriptParse, ScriptLinesKeepTheirNumbers)
{
    // Physical lines are counted from 1, comments and blank ones included, so the kept lines are
    // 2, 6 and 7. The \r of the CRLF ending is dropped from the text, and lines holding only
    // spaces or a comment are skipped.
    const std::vector<Line> lines
        = splitScript("# give money\r\nset player[0].treasury 5\n\n   \n  # note\nseed 3\nget x", "s.txt");
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].text, "set player[0].treasury 5");
    EXPECT_EQ(lines[0].origin, "s.txt:2");
    EXPECT_EQ(lines[1].origin, "s.txt:6");
    EXPECT_EQ(lines[2].text, "get x");
    EXPECT_EQ(lines[2].origin, "s.txt:7");
    EXPECT_TRUE(splitScript("", "e").empty());
}

} // namespace
} // namespace kesr::script
