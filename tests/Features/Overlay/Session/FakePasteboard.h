#pragma once

#include "Features/Overlay/Session/Pasteboard.h"

namespace vorla::testing {

// A clipboard that can refuse writes the way a real one fails: the old contents are gone.
class FakePasteboard : public Pasteboard {
public:
    std::optional<QString> text() const override { return contents; }
    bool setText(const QString& text) override {
        ++writes;
        if (failingWrites > 0) {
            --failingWrites;
            contents.reset();
            return false;
        }
        contents = text;
        return true;
    }

    std::optional<QString> contents;
    // The number of writes still to refuse.
    int failingWrites = 0;
    int writes = 0;
};

} // namespace vorla::testing
