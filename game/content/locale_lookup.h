#pragma once

namespace Gravewick {

/// Makes every bound locale text (the binding layer's LocaleGetter) read the model manager's
/// locale table through GetLocaleText. The model manager installs it as soon as the table is
/// loaded; before that, and without a table, texts are empty.
void InstallLocaleLookup();

}  // namespace Gravewick
