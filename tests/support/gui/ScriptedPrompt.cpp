/*
 * Answers the window layer's prompts from a queue of scripted steps and logs each request in the
 * calls list. The builder methods append steps in order. Each prompt method records its call
 * first, then takes the front step through next, which fails the test when the queue is empty or
 * the front step is of another kind. Without a usable step, a fallback answer lets the window go
 * on instead of waiting for a user.
 */
#include "gui/ScriptedPrompt.h"

#include <gtest/gtest.h>

namespace kesr::test {

const char* kindName(ScriptedPrompt::Kind kind)
{
    switch (kind) {
    case ScriptedPrompt::Kind::Message:
        return "message box";
    case ScriptedPrompt::Kind::OpenFile:
        return "open-file dialog";
    case ScriptedPrompt::Kind::SaveFile:
        return "save-file dialog";
    case ScriptedPrompt::Kind::Folder:
        return "folder dialog";
    }
    // Reached only for a value outside the four enumerators, which the switch does not cover.
    return "?";
}

ScriptedPrompt::~ScriptedPrompt()
{
    // Only the front leftover step is named, since the steps behind it were never checked against
    // any call.
    if (!m_script.empty())
        ADD_FAILURE() << "prompt script: " << m_script.size() << " answer(s) never asked for, the next a "
                      << kindName(m_script.front().kind);
}

ScriptedPrompt& ScriptedPrompt::answer(ui::Answer answer)
{
    m_script.push_back({Kind::Message, answer, std::nullopt});
    return *this;
}

ScriptedPrompt& ScriptedPrompt::pressExtra()
{
    // An extra step keeps Cancel as its answer, but message never returns it; it runs the button's
    // callback and reads the following step instead.
    m_script.push_back({Kind::Message, ui::Answer::Cancel, std::nullopt, true});
    return *this;
}

ScriptedPrompt& ScriptedPrompt::chooseOpen(std::optional<QString> path)
{
    m_script.push_back({Kind::OpenFile, ui::Answer::Cancel, std::move(path)});
    return *this;
}

ScriptedPrompt& ScriptedPrompt::chooseSave(std::optional<QString> path)
{
    m_script.push_back({Kind::SaveFile, ui::Answer::Cancel, std::move(path)});
    return *this;
}

ScriptedPrompt& ScriptedPrompt::chooseFolder(std::optional<QString> path)
{
    m_script.push_back({Kind::Folder, ui::Answer::Cancel, std::move(path)});
    return *this;
}

std::optional<ScriptedPrompt::Step> ScriptedPrompt::next(Kind kind, const QString& what)
{
    if (m_script.empty()) {
        ADD_FAILURE() << "prompt script has no answer left for the " << kindName(kind) << " \"" << what.toStdString()
                      << "\"";
        return std::nullopt;
    }
    // The step is popped before the kind check, so a mismatch still consumes it and later steps
    // meet later prompts.
    Step step = m_script.front();
    m_script.pop_front();
    if (step.kind != kind) {
        ADD_FAILURE() << "prompt script expected the " << kindName(step.kind) << " but the window showed the "
                      << kindName(kind) << " \"" << what.toStdString() << "\"";
        return std::nullopt;
    }
    return step;
}

ui::Answer ScriptedPrompt::message(QWidget*, const ui::MessageRequest& request)
{
    m_calls.push_back({Kind::Message, request, {}});
    std::optional<Step> step = next(Kind::Message, request.text);
    // Each extra step runs onExtra and logs the same request again as a new call. For example,
    // pressExtra() then answer(Yes) leaves two calls and returns Yes.
    while (step && step->extra) {
        if (request.extraButton.isEmpty() || !request.onExtra) {
            ADD_FAILURE() << "prompt script presses an extra button, but the message box \""
                          << request.text.toStdString() << "\" has none";
            step.reset();
            break;
        }
        request.onExtra();
        m_calls.push_back({Kind::Message, request, {}});
        step = next(Kind::Message, request.text);
    }
    if (step)
        return step->answer;
    // The fallback is Ok for a lone OK button and No for Yes/No; Cancel is used wherever a Cancel
    // button exists.
    switch (request.buttons) {
    case ui::Buttons::Ok:
        return ui::Answer::Ok;
    case ui::Buttons::YesNo:
        return ui::Answer::No;
    case ui::Buttons::OkCancel:
    case ui::Buttons::YesNoCancel:
        return ui::Answer::Cancel;
    }
    return ui::Answer::Cancel;
}

std::optional<QString> ScriptedPrompt::openFile(QWidget*, const ui::FileRequest& request)
{
    m_calls.push_back({Kind::OpenFile, {}, request});
    const std::optional<Step> step = next(Kind::OpenFile, request.title);
    return step ? step->path : std::nullopt;
}

std::optional<QString> ScriptedPrompt::saveFile(QWidget*, const ui::FileRequest& request)
{
    m_calls.push_back({Kind::SaveFile, {}, request});
    const std::optional<Step> step = next(Kind::SaveFile, request.title);
    return step ? step->path : std::nullopt;
}

std::optional<QString> ScriptedPrompt::folder(QWidget*, const QString& title, const QString& start)
{
    // A folder request is stored as a FileRequest with the start folder in presetName, so calls()
    // keeps one type for every dialog.
    ui::FileRequest request;
    request.title = title;
    request.presetName = start;
    m_calls.push_back({Kind::Folder, {}, request});
    const std::optional<Step> step = next(Kind::Folder, title);
    return step ? step->path : std::nullopt;
}

} // namespace kesr::test
