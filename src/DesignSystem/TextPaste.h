#pragma once

#include <QClipboard>
#include <QString>
#include <functional>
#include <optional>

class QLineEdit;
class QMimeData;

// Every paste into a text field of the app takes its text from one reader, never from the text widgets'
// own reading of the clipboard: that waits five seconds on every request to a program that does not
// answer, makes several for one paste, and in a plain-text editor crashes on a clipboard that holds
// nothing.
namespace vorla::textPaste {

// The text a paste from the clipboard or the primary selection inserts.
using Reader = std::function<std::optional<QString>(QClipboard::Mode)>;

// The app hands in its reader once, before any field pastes; until then (and in tests), and after an empty
// reader, the text comes from Qt's clipboard.
void setReader(Reader reader);

std::optional<QString> text(QClipboard::Mode mode);

// Whether the data is what the clipboard or the primary selection holds now: a text widget hands those to
// its paste, and their text must come through the reader.
bool isClipboardData(const QMimeData* data);

// The text a paste or a drop of the data inserts; the clipboard's and the selection's data are read through
// the reader.
std::optional<QString> textOf(const QMimeData* data);

// Makes the field paste through the reader: its paste keys, and the middle button where the desktop has a
// selection. A paste replaces the field's selection, as typing does.
void pasteThroughReader(QLineEdit& field);

} // namespace vorla::textPaste
