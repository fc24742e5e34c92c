#pragma once

#include "engine/core/component.h"
#include "engine/core/component_registry.h"
#include "engine/ui/binding/signal.h"

namespace Gravewick {

/// Opens the test window "Test" after a quick run of taps on the Button of its object, so
/// that no player finds it by accident: kTaps clicks, each within kGapSeconds (real time)
/// of the one before. A slower tap starts the count again.
class TestWindowGesture : public engine::Component {
public:
    ENGINE_COMPONENT(TestWindowGesture)

    static constexpr int kTaps = 5;
    static constexpr double kGapSeconds = 0.6;

    /// Taps counted in the current run.
    int taps() const { return taps_; }

    void Awake() override;
    void OnDestroy() override { clicked_.Disconnect(); }

private:
    void OnTap();

    int taps_ = 0;
    double lastTap_ = 0;
    engine::Connection clicked_;
};

}  // namespace Gravewick
