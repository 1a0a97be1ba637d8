/*
 * Reads the long-description file into texts that run parallel to a caller's key list.
 * parseDescriptions walks the lines: a bracketed header naming a listed key starts a description.
 * Each following line that holds quotes adds the text between its first and last quote, until an
 * unknown header, a line without quotes, or the capacity ends it. readDescriptions reads the file
 * with a size limit, descriptionFilePath picks the file for the current language, and
 * readPageDescriptions fills every entry with the failure text when the file cannot be opened.
 */
#include "core/Descriptions.h"

#include "core/FileRead.h"
#include "core/LanguageFile.h"
#include "core/LanguageTable.h"
#include "core/ProgramPaths.h"

namespace kesr {

Descriptions parseDescriptions(std::string_view text, const std::vector<std::string>& keys)
{
    Descriptions out;
    out.opened = true;
    out.texts.assign(keys.size(), std::string());

    // While this is -1 no key is collecting, so quoted lines are dropped.
    int current = -1; // key whose description is being collected
    bool appending = false;
    std::string collected;

    // Writes the buffer to the current key, replacing any text an earlier section with the same
    // key left, and empties the buffer even when no key is current.
    auto store = [&] {
        if (current >= 0)
            out.texts[static_cast<std::size_t>(current)] = collected;
        collected.clear();
    };

    forEachLine(text, kDescriptionLinePiece, [&](std::string_view raw) {
        std::string_view line = raw;
        while (!line.empty() && (line.front() == ' ' || line.front() == '\t'))
            line.remove_prefix(1);
        if (!line.empty() && line.front() == '[') {
            const auto close = line.find(']');
            int found = -1;
            if (close != std::string_view::npos) {
                const std::string_view key = line.substr(1, close - 1);
                // Keys compare ignoring case; if the list holds a key twice, the last match wins.
                for (std::size_t k = 0; k < keys.size(); ++k)
                    if (equalsIgnoreCase(keys[k], key))
                        found = static_cast<int>(k);
            }
            // An unknown header stops appending but keeps current, so the text gathered so far is
            // stored at the next known header or at the end.
            if (found < 0) {
                appending = false;
                return;
            }
            store();
            current = found;
            appending = true;
            return;
        }
        const auto first = line.find('"');
        // A line without a quote ends the description; quoted lines after it are ignored until the
        // next known header.
        if (first == std::string_view::npos) {
            appending = false;
            return;
        }
        if (!appending || current < 0)
            return;
        const auto last = line.rfind('"');
        // The text between the first and the last quote: the line ["ab"cd"] gives ab"cd, while
        // ["abc], with a single quote, gives nothing.
        const std::size_t length = last > first ? last - first - 1 : 0;
        collected += line.substr(first + 1, std::min(length, kDescriptionCapacity));
        // For example, 1200 characters collected plus a 200-character line gives 1400, which is
        // cut to 1299 and stored.
        if (collected.size() > kDescriptionCapacity) {
            // Full: store what fits and ignore the rest of this description.
            collected.resize(kDescriptionCapacity);
            store();
            current = -1;
            appending = false;
        }
    });
    // Stores the last description, which no later header closed.
    store();
    return out;
}

Descriptions readDescriptions(const std::filesystem::path& file, const std::vector<std::string>& keys)
{
    // Some hundred descriptions of at most 1299 characters each.
    constexpr std::size_t kMaxBytes = 16u << 20;
    std::string text;
    if (readRegularText(file, kMaxBytes, text) != FileReadError::None)
        return Descriptions{false, std::vector<std::string>(keys.size())};
    return parseDescriptions(text, keys);
}

std::string descriptionFilePath(const ProgramPaths& paths, const LanguageTable& texts, int pathText)
{
    const std::string& named = texts.traits().descriptionFile;
    // A file the language section names is taken directly in the program folder; otherwise the
    // page's path text is used with the folder inserted.
    if (!named.empty())
        return paths.folder + named;
    return inProgramFolder(paths, texts.text(pathText));
}

Descriptions readPageDescriptions(const ProgramPaths& paths, const LanguageTable& texts, int pathText, int failureText,
    const std::vector<std::string>& keys)
{
    Descriptions read = readDescriptions(descriptionFilePath(paths, texts, pathText), keys);
    if (read.opened)
        return read;
    std::string failure = texts.text(failureText);
    const std::string& named = texts.traits().descriptionFile;
    // The German file name in the failure text is replaced, at its first occurrence, only when the
    // section names a file of its own.
    if (const auto at = failure.find(kGermanDescriptionFile); !named.empty() && at != std::string::npos)
        failure.replace(at, kGermanDescriptionFile.size(), named);
    read.texts.assign(keys.size(), failure);
    return read;
}

} // namespace kesr
