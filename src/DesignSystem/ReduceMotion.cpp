#include "DesignSystem/ReduceMotion.h"

namespace vorla::reduceMotion {

namespace {
// Views live on the main thread only, as does whoever sets it.
bool reduced = false;
} // namespace

bool isOn() {
    return reduced;
}

void setOn(bool on) {
    reduced = on;
}

} // namespace vorla::reduceMotion
