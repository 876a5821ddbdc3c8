/*
 * Fills the engine's hooks with lambdas that own the two callbacks but hold the HTML and scheme
 * models by reference, so no text is converted until the engine calls a hook.
 */
#include "engine/converter_wiring.h"

#include "converters/html_un.h"
#include "converters/quoted_printable.h"

namespace mv {

void WireConverters(Engine& engine, HtmlOptionsModel& html, SchemeStoreModel& lat,
                    std::function<bool()> checkInsertionText, AddFileBufferFn addFileBuffer) {
    ConverterHooks& hooks = engine.Hooks;
    hooks.DecodeInsertions = [check = std::move(checkInsertionText),
                              add = std::move(addFileBuffer)](std::string& text,
                                                              const StatusFn& addStatus) {
        // An empty `check` counts as true, because calling an empty std::function would throw.
        DecodeInsertions(text, check ? check() : true, addStatus, add);
    };
    // Text that HoldsHtml rejects stays unchanged and adds no status word.
    hooks.HtmlToText = [&html](std::string& text, const StatusFn& addStatus) {
        if (HoldsHtml(text)) text = html.HtmlToText(text, addStatus);
    };
    hooks.DecodeQuotedPrintable = [](std::string& text, const StatusFn& addStatus) {
        DecodeQuotedPrintable(text, addStatus);
    };
    // The names are asked for at each call, not copied at wiring time.
    hooks.SchemeNames = [&lat]() { return lat.GetSchemeNames(); };
    hooks.CurrentScheme = [&lat]() { return lat.SchComboText(); };
    hooks.SelectScheme = [&lat](const std::string& name) { lat.SelectScheme(name); };
    hooks.TransliterateToCyrillic = [&lat](std::string& text) { lat.Transliterate(text, false); };
}

} // namespace mv
