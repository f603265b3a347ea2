#include "common/include_names.h"

#include <algorithm>
#include <cctype>
#include <system_error>

#include "common/deck_sections.h"
#include "common/file_names.h"
#include "common/fixed_fields.h"
#include "common/nastran_cards.h"
#include "common/text_format.h"

namespace common {

namespace {

// A file an INCLUDE may name: there, or beyond what this process may see
// (whose read then tells why).
bool mayBeThere(const std::filesystem::path& file)
{
    std::error_code unknown;
    return std::filesystem::exists(file, unknown) || unknown;
}

// Two names of one file, as a link or another spelling of the folder gives.
bool sameFile(const std::filesystem::path& a, const std::filesystem::path& b)
{
    std::error_code unknown;
    return std::filesystem::equivalent(a, b, unknown) || unknown;
}

// The symbol of a symbolic path name ("MODELS:wing.bdf"), which Nastran
// replaces by a folder given outside the deck; empty for any other name. A
// single letter before the colon is a Windows drive.
std::string_view pathSymbol(std::string_view name)
{
    const std::size_t colon = name.find(':');
    if (colon == std::string_view::npos || colon < 2)
        return {};
    const std::string_view symbol = name.substr(0, colon);
    const bool word = std::all_of(symbol.begin(), symbol.end(), [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
    });
    return word ? symbol : std::string_view();
}

}  // namespace

bool readIncludeName(std::string_view statement, std::size_t number, const NextLine& next, IncludeName& name,
                     std::string& error)
{
    std::string_view rest = trim(statement.substr(7));
    if (rest.empty() || rest.front() != '\'') {
        const std::string_view unquoted = rest.substr(0, rest.find_first_of(" \t$"));
        if (unquoted.empty()) {
            error = "INCLUDE names no file.";
            return false;
        }
        name.name = std::string(unquoted);
        name.afterBlank = std::string(trim(withoutComment(rest.substr(unquoted.size()))));
        return true;
    }
    rest.remove_prefix(1);
    for (;;) {
        const std::size_t quote = rest.find('\'');
        name.name.append(rest.substr(0, quote));
        if (quote != std::string_view::npos)
            break;
        std::string_view line;
        if (!next(line)) {
            error = "the INCLUDE file name has no closing quote.";
            return false;
        }
        ++number;
        // A statement on the next line: the quote was left open, not the
        // name continued.
        rest = trim(line);
        if (!includeStatement(rest).empty() || isSectionStatement(rest)) {
            error = cformat("the INCLUDE file name has no closing quote; line %zu holds %s.", number,
                            quotedText(rest).c_str());
            return false;
        }
    }
    if (isBlank(name.name)) {
        error = "INCLUDE names no file.";
        return false;
    }
    // Longer than any path: a quote left open and closed lines later.
    constexpr std::size_t longestPath = 4096;
    if (name.name.size() > longestPath) {
        error = "INCLUDE " + quotedText(name.name) + ": a file name of " + std::to_string(name.name.size())
                + " characters; is its closing quote missing?";
        return false;
    }
    return true;
}

IncludedFile findIncludedFile(const std::string& name, const std::filesystem::path& includingFolder,
                              const std::filesystem::path& deckFolder)
{
    IncludedFile found;
    found.path = namedFile(includingFolder, name);
    found.there = mayBeThere(found.path);
    const bool elsewhere = deckFolder.lexically_normal() != includingFolder.lexically_normal();
    if (!std::filesystem::path(name).is_relative() || !elsewhere)
        return found;
    const std::filesystem::path fromDeck = namedFile(deckFolder, name);
    std::error_code unknown;
    if (found.there) {
        if (std::filesystem::exists(fromDeck, unknown) && !sameFile(found.path, fromDeck))
            found.hiddenInDeckFolder = fromDeck;
    } else if (mayBeThere(fromDeck)) {
        found.path = fromDeck;
        found.there = true;
    } else {
        found.notInDeckFolder = fromDeck;
    }
    return found;
}

std::string missingIncludeRemark(const IncludeName& name)
{
    if (!name.afterBlank.empty()) {
        return "The name stops at the blank after " + quotedText(name.name) + " and leaves "
               + quotedText(name.afterBlank) + " out: Nastran takes a file name that holds blanks only between quotes.";
    }
    if (const std::string_view symbol = pathSymbol(name.name); !symbol.empty()) {
        return quotedText(symbol) + " before the \":\" is one of Nastran's symbolic path names, defined outside "
               "the deck (on the command line or in an rc file), which these programs cannot resolve.";
    }
    return {};
}

}  // namespace common
