#pragma once

#include "Features/Overlay/Views/Common/TextInputBinding.h"

#include <QObject>

namespace vorla::testing {

// An owner of one input that announces every assignment, equal or not, and counts the writes it gets.
class TextInputHolder : public QObject {
    Q_OBJECT

public:
    const OverlayTextInput& input() const { return m_input; }
    void assign(const OverlayTextInput& input) {
        m_input = input;
        Q_EMIT inputChanged();
    }
    int writes = 0;

    TextInputBinding binding() {
        return TextInputBinding::of(
            *this, &TextInputHolder::input,
            [this](const OverlayTextInput& input) {
                ++writes;
                assign(input);
            },
            &TextInputHolder::inputChanged);
    }

Q_SIGNALS:
    void inputChanged();

private:
    OverlayTextInput m_input;
};

} // namespace vorla::testing
