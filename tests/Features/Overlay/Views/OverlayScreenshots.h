#pragma once

#include "Features/Overlay/Views/Common/ScaleFadeEffect.h"
#include "Features/Overlay/Views/OverlayModalLayer.h"
#include "Features/Overlay/Views/OverlayView.h"

#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <algorithm>
#include <functional>
#include <gtest/gtest.h>

namespace vorla::testing {

// Whether the scrim and a tool's panel over the overlay have finished coming in.
inline bool panelHasComeIn(const OverlayView& view) {
    const auto* layer = view.findChild<OverlayModalLayer*>();
    const auto effects = layer->findChildren<ScaleFadeEffect*>();
    return layer->scrimOpacity() == 1.0 && std::ranges::all_of(effects, [](const ScaleFadeEffect* effect) {
               return !effect->isEnabled() || effect->progress() == 1.0;
           });
}

// The overlay's picture once what an arrangement changed has been refreshed (one turn of the event loop) and
// laid out (the next).
inline QImage settledPicture(OverlayView& view) {
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    return view.grab().toImage();
}

// Draws the overlay in the light and the dark look and keeps both as screenshots/overlay-<name>-<look>.png.
inline void saveInBothLooks(const QString& name, const std::function<QImage(bool dark)>& draw) {
    QDir().mkpath(QStringLiteral("screenshots"));
    const QImage light = draw(false);
    const QImage dark = draw(true);
    EXPECT_NE(light, dark);
    EXPECT_TRUE(light.save(QStringLiteral("screenshots/overlay-%1-light.png").arg(name)));
    EXPECT_TRUE(dark.save(QStringLiteral("screenshots/overlay-%1-dark.png").arg(name)));
}

} // namespace vorla::testing
