/*
 * Splits a text into characters and decides whether two words are at most one edit apart.
 * isOneEditFrom compares code units directly where the counts allow it and otherwise builds a list
 * of views, one per character. Both forms go through the same template, which skips the common
 * start and then tests what is left.
 */
#include "Features/Threads/TextCharacters.h"

#include <QTextBoundaryFinder>
#include <vector>

namespace vorla::searchtext {

namespace {

// The characters of a text, each as a view.
std::vector<QStringView> characterViews(QStringView text) {
    std::vector<QStringView> result;
    if (isOneUnitPerCharacter(text)) {
        for (qsizetype index = 0; index < text.size(); ++index) {
            result.push_back(text.sliced(index, 1));
        }
        return result;
    }
    const QList<qsizetype> boundaries = characterBoundaries(text);
    for (qsizetype index = 1; index < boundaries.size(); ++index) {
        result.push_back(text.sliced(boundaries[index - 1], boundaries[index] - boundaries[index - 1]));
    }
    return result;
}

// The lengths are compared first because std::equal reads as many elements from the second range
// as the first one has. Two empty tails agree.
template <typename Characters>
bool agreeFrom(const Characters& first, qsizetype firstFrom, const Characters& second, qsizetype secondFrom) {
    if (std::ssize(first) - firstFrom != std::ssize(second) - secondFrom) {
        return false;
    }
    return std::equal(first.begin() + firstFrom, first.end(), second.begin() + secondFrom);
}

template <typename Characters> bool oneEditApart(const Characters& first, const Characters& second) {
    const qsizetype firstCount = std::ssize(first);
    const qsizetype secondCount = std::ssize(second);
    const qsizetype shorter = std::min(firstCount, secondCount);
    qsizetype common = 0;
    while (common < shorter && first[common] == second[common]) {
        ++common;
    }
    // One word is the start of the other, or they are equal, which also counts as a match. The
    // answer relies on the counts differing by at most one: "cat" and "cats" end here.
    if (common == shorter) {
        return true;
    }
    if (firstCount == secondCount) {
        if (agreeFrom(first, common + 1, second, common + 1)) {
            return true;
        }
        // A swap: for "form" and "from", common is 1, "o" and "r" match crosswise, and the tails
        // from index 3 are both "m".
        return common + 1 < firstCount && first[common] == second[common + 1] &&
               first[common + 1] == second[common] && agreeFrom(first, common + 2, second, common + 2);
    }
    // The longer word skips one character: for "cat" and "cart", common is 2, and "t" from index 2
    // is compared with "t" from index 3.
    if (secondCount > firstCount) {
        return agreeFrom(first, common, second, common + 1);
    }
    return agreeFrom(first, common + 1, second, common);
}

} // namespace

QList<qsizetype> characterBoundaries(QStringView text) {
    QList<qsizetype> boundaries{0};
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text.data(), text.size());
    // The finder returns -1 past the last boundary, which ends the loop, so an empty text yields
    // just the 0.
    for (qsizetype next = finder.toNextBoundary(); next > 0; next = finder.toNextBoundary()) {
        boundaries.append(next);
    }
    return boundaries;
}

bool isOneEditFrom(QStringView term, qsizetype termCount, QStringView word, qsizetype wordCount) {
    // A count equals the size only when each character is a single unit, so no lists need to be
    // allocated.
    if (termCount == term.size() && wordCount == word.size()) {
        return oneEditApart(term, word);
    }
    return oneEditApart(characterViews(term), characterViews(word));
}

} // namespace vorla::searchtext
