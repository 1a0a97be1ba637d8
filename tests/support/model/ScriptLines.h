#pragma once

#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "core/SaveImage.h"
#include "script/Runner.h"

namespace kesr::test {

// Runs `commands` as the lines of one script ("line 1", "line 2" ...) with the
// operations and fields of every page.
script::RunResult runCommands(SaveImage& image, const std::vector<std::string>& commands);

// Cases of {commands, edit}: the commands run on one new `Fixture`, the page
// operation `edit` on another. The two images agree, and each case changes something.
template <class Fixture, class Cases>
void expectSameAsOperations(const Cases& cases)
{
    for (const auto& c : cases) {
        SCOPED_TRACE(c.commands.back());
        Fixture scripted;
        Fixture operated;
        const script::RunResult r = runCommands(scripted.image(), c.commands);
        ASSERT_TRUE(r.ok()) << r.failure->text();
        c.edit(operated.image());
        EXPECT_TRUE(scripted.image() == operated.image());
        EXPECT_FALSE(scripted.image() == Fixture().image()) << "the case changes something";
    }
}

// Cases of {command, message}: after `first`, a command that succeeds, each command
// fails on line 2 with the message, and the image is as the fixture made it: a
// failed script drops the first line's change with the rest.
template <class Fixture, class Cases>
void expectRefusedAfter(std::string_view first, const Cases& cases)
{
    for (const auto& c : cases) {
        SCOPED_TRACE(c.command);
        Fixture edited;
        const script::RunResult r = runCommands(edited.image(), {std::string(first), c.command});
        ASSERT_FALSE(r.ok());
        EXPECT_EQ(r.failure->origin, "line 2");
        EXPECT_NE(r.failure->message.find(c.message), std::string::npos) << r.failure->message;
        EXPECT_TRUE(edited.image() == Fixture().image());
    }
}

} // namespace kesr::test
