#pragma once

#include <QStringView>
#include <QTextOption>

class QTextDocument;

namespace vorla::textWrapping {

// How a text that may wrap is broken into lines: at word boundaries, and inside a word only where the word is
// wider than the line. Qt finds that a word is too wide only by measuring all of it, once for every line it
// fills, so laying out a run of thousands of characters without a break grows with the square of its length
// (a pasted hundred thousand characters hold the app for seconds). A text holding such a run is broken
// anywhere instead, which is how that run is broken either way.
QTextOption::WrapMode modeFor(QStringView text);

// Gives the document the mode its text needs, leaving it alone when it has it already.
void apply(QTextDocument& document);

} // namespace vorla::textWrapping
