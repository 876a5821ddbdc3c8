// One decoded attachment: its bytes, its button on the attachment bar and the document it came
// with.
#pragma once

#include <cstddef>
#include <memory>
#include <string>

#include "app/crazy_btn.h"

namespace mv {

struct TFileData;
class TMainMorvenkalForm;

class TFileBuffer {
public:
    // Keeps the data, takes the form's current document and puts a hidden button on the
    // attachment bar, captioned with the name or "Attachment" when the insertion named no file.
    // The button goes on the attachment bar `panel`.
    TFileBuffer(TMainMorvenkalForm& form, QWidget* panel, const std::string& name1251,
                std::string data);
    virtual ~TFileBuffer();
    TFileBuffer(const TFileBuffer&) = delete;
    TFileBuffer& operator=(const TFileBuffer&) = delete;

    // Shared so that a save in progress keeps the bytes even if the document closes meanwhile.
    std::shared_ptr<const std::string> Data;
    std::size_t Size = 0;
    // Made with the attachment bar as its Qt parent; freed here, before the bar goes.
    std::unique_ptr<TCrazyBtn> Button;
    TFileData* Document = nullptr; // not owned
    // Where the attachment was saved last (native path); empty until its first save.
    std::string SavedPath;
};

// One entry of the window's attachment list: the button's caption and the attachment.
struct AttachmentEntry {
    std::string Name; // Windows-1251
    std::unique_ptr<TFileBuffer> Buffer;
};

} // namespace mv
