#pragma once

#include <deque>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/Format.h"

namespace kesr {

// The vocabulary of every message and question, shared by the rules and the windows.
enum class Buttons { Ok, OkCancel, YesNo, YesNoCancel };
enum class Icon { None, Warning, Error };
enum class Answer { Ok, Cancel, Yes, No };

// A question a rule asks in the middle of an operation, by text id; the
// placeholders of the text are filled with `args`.
struct Question {
    int textId = 0;
    int captionId = 0;
    std::vector<PlaceholderValue> args;
    Buttons buttons = Buttons::YesNo;
    Icon icon = Icon::Warning;
    Answer defaultAnswer = Answer::Yes;
};

// Whoever runs an operation answers its questions: a window with a message box,
// a test or a script with answers given in advance.
class Questions {
public:
    virtual ~Questions() = default;
    virtual Answer ask(const Question& question) = 0;
};

// Raised by scripted answers when a question comes that nobody answered.
class UnansweredQuestion : public std::runtime_error {
public:
    explicit UnansweredQuestion(const Question& question)
        : std::runtime_error("unanswered question " + std::to_string(question.textId))
        , m_question(question)
    {
    }
    const Question& question() const { return m_question; }

private:
    Question m_question;
};

// Answers given in advance, taken in order; a question beyond them is never
// guessed: it goes to the fallback (a person at a message box) or fails.
class ScriptedAnswers final : public Questions {
public:
    ScriptedAnswers() = default;
    ScriptedAnswers(std::initializer_list<Answer> answers)
        : m_answers(answers)
    {
    }

    void add(Answer answer) { m_answers.push_back(answer); }
    Answer ask(const Question& question) override
    {
        m_asked.push_back(question);
        if (m_answers.empty()) {
            if (m_fallback)
                return m_fallback->ask(question);
            throw UnansweredQuestion(question);
        }
        const Answer answer = m_answers.front();
        m_answers.pop_front();
        return answer;
    }
    // The questions asked so far, in order.
    const std::vector<Question>& asked() const { return m_asked; }
    std::size_t unused() const { return m_answers.size(); }
    void setFallback(Questions* fallback) { m_fallback = fallback; }

private:
    Questions* m_fallback = nullptr;
    std::deque<Answer> m_answers;
    std::vector<Question> m_asked;
};

// For operations known to ask nothing: any question is a fault of the caller.
class NoQuestions final : public Questions {
public:
    Answer ask(const Question& question) override { throw UnansweredQuestion(question); }
};

} // namespace kesr
