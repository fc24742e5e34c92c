#pragma once

namespace Gravewick {

/// Clicks, pushes "Costume", sets it up for `character` and shows it (nothing is shown when
/// the panel found is not a costume panel).
void OpenCostumePanel(int character);
/// Clicks, pushes "Scenario" and shows it for `character`.
void OpenScenarioPanel(int character);

}  // namespace Gravewick
