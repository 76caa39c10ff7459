#include "Features/Threads/ThreadSearchOccurrences.h"

#include <cstring>
#include <optional>
#include <ranges>
#include <utility>

namespace vorla::searchtext {

namespace {

using PreparedThread = ThreadSearch::PreparedThread;
using Field = PreparedThread::Field;

// The first occurrence from `from` on of the needle in the text with the text's spaces left out, as the
// folded bytes from its first to its last character (spanning the spaces it crossed).
std::optional<std::pair<qsizetype, qsizetype>> spacedOccurrence(std::string_view needle,
                                                                std::string_view text, qsizetype from) {
    if (needle.front() == ' ') {
        return std::nullopt;
    }
    const auto size = static_cast<qsizetype>(text.size());
    for (qsizetype at = from; at < size; ++at) {
        const void* candidate = std::memchr(text.data() + at, needle.front(), std::size_t(size - at));
        if (!candidate) {
            return std::nullopt;
        }
        at = static_cast<const char*>(candidate) - text.data();
        qsizetype index = at;
        qsizetype matched = 0;
        qsizetype last = at;
        while (matched < std::ssize(needle) && index < size) {
            if (text[index] == ' ') {
                ++index;
                continue;
            }
            if (text[index] != needle[matched]) {
                break;
            }
            last = index;
            ++index;
            ++matched;
        }
        if (matched == std::ssize(needle)) {
            return std::pair(at, last + 1);
        }
        if (index == size) {
            // Later starts have even less text left.
            return std::nullopt;
        }
    }
    return std::nullopt;
}

// Calls record(field, start, end) for the first occurrence that search(from) finds in each of the fields
// [begin, end), counted from the field's start. The fields' folded texts stand one after another, so one
// pass serves all: an occurrence that runs past the end of its field only tells that the field holds none
// from its start on, since a later start has even less text left.
template <typename Search, typename Record>
void scanFields(const PreparedThread& prepared, qsizetype begin, qsizetype end, Search search,
                Record record) {
    qsizetype field = begin;
    for (auto found = search(prepared.fields[begin].foldedBegin); found;) {
        while (prepared.fields[field].foldedEnd <= found->first) {
            ++field;
        }
        const Field& holder = prepared.fields[field];
        if (found->second <= holder.foldedEnd) {
            record(field, found->first - holder.foldedBegin, found->second - holder.foldedBegin);
        }
        if (++field == end) {
            return;
        }
        found = search(holder.foldedEnd);
    }
}

std::string_view textUpTo(const PreparedThread& prepared, qsizetype end) {
    return bytesOf(prepared.folded).substr(0, static_cast<std::size_t>(prepared.fields[end - 1].foldedEnd));
}

} // namespace

void findPlainOccurrences(const PreparedThread& prepared, qsizetype begin, qsizetype end,
                          std::string_view needle, std::span<Occurrence> found) {
    const std::string_view text = textUpTo(prepared, end);
    scanFields(
        prepared, begin, end,
        [&](qsizetype from) -> std::optional<std::pair<qsizetype, qsizetype>> {
            const qsizetype at = indexIn(text, needle, from);
            return at >= 0 ? std::optional(std::pair(at, at + std::ssize(needle))) : std::nullopt;
        },
        [&](qsizetype field, qsizetype start, qsizetype) {
            found[field - begin].plain = static_cast<qint32>(start);
        });
}

void findSpacedOccurrences(const PreparedThread& prepared, qsizetype begin, qsizetype end,
                           std::string_view needle, std::span<Occurrence> found) {
    const std::string_view text = textUpTo(prepared, end);
    scanFields(
        prepared, begin, end, [&](qsizetype from) { return spacedOccurrence(needle, text, from); },
        [&](qsizetype field, qsizetype start, qsizetype stop) {
            found[field - begin].spacedStart = static_cast<qint32>(start);
            found[field - begin].spacedEnd = static_cast<qint32>(stop);
        });
}

void findOccurrences(const PreparedThread& prepared, qsizetype begin, qsizetype end, std::string_view needle,
                     std::span<Occurrence> found) {
    findPlainOccurrences(prepared, begin, end, needle, found);
    const bool spacedWanted = std::ranges::any_of(std::views::iota(begin, end), [&](qsizetype field) {
        return found[field - begin].plain < 0 && prepared.fields[field].hasSpace;
    });
    if (spacedWanted) {
        findSpacedOccurrences(prepared, begin, end, needle, found);
    }
}

} // namespace vorla::searchtext
