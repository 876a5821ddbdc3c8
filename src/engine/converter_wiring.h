// Connects the text converters to the engine's hooks: the pre-passes (encoded insertions, HTML,
// quoted-printable) and the transliteration fallback. The program and the recognition harness both
// use it, so a text is recognized the same way in each.
#pragma once

#include <functional>

#include "converters/html_options.h"
#include "converters/insertions.h"
#include "converters/scheme_store.h"
#include "engine/engine.h"

namespace mv {

// The forms must outlive the engine's use of the hooks. `checkInsertionText` reads the option
// "Проверять вставку на текст" at every recognition; `addFileBuffer` receives every decoded
// insertion that is not text (it may be empty: such insertions are then dropped from the text
// without being kept).
void WireConverters(Engine& engine, HtmlOptionsModel& html, SchemeStoreModel& lat,
                    std::function<bool()> checkInsertionText, AddFileBufferFn addFileBuffer);

} // namespace mv
