#include "app/core/documents.h"

#include <algorithm>

namespace mv {

std::string FileNameWithoutFolder(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::int32_t ClampPosition(std::int32_t value, std::int32_t low, std::int32_t high) {
    return std::max(low, std::min(value, high));
}

int DocumentToReplace(const std::vector<DocumentEntry>& documents, const std::string& fileName) {
    auto found = std::find_if(documents.begin(), documents.end(),
                              [&](const DocumentEntry& e) { return e.Data->FileName == fileName; });
    if (found == documents.end())
        found = std::find_if(documents.begin(), documents.end(),
                             [](const DocumentEntry& e) { return e.Data->IsBlank(); });
    return found == documents.end() ? -1 : static_cast<int>(found - documents.begin());
}

std::size_t DocumentAfterClose(int closed, std::size_t remaining) {
    return std::min<std::size_t>(static_cast<std::size_t>(std::max(closed - 1, 0)), remaining - 1);
}

ButtonCaptionRecord RecordButtonCaptions(const std::vector<DocumentEntry>& documents,
                                         const std::vector<ButtonCaption>& buttons) {
    ButtonCaptionRecord record;
    for (const DocumentEntry& entry : documents) {
        const auto button =
            std::find_if(buttons.begin(), buttons.end(),
                         [&](const ButtonCaption& b) { return b.Letter == entry.Data->Encoding; });
        record.emplace_back(entry.Data->Serial,
                            button == buttons.end() ? std::string() : button->Caption);
    }
    return record;
}

std::string RemapDocumentEncodings(std::vector<DocumentEntry>& documents,
                                   const ButtonCaptionRecord& record,
                                   const std::vector<ButtonCaption>& buttons) {
    const char firstLetter = buttons.empty() ? 'A' : buttons.front().Letter;
    const std::string firstCaption = buttons.empty() ? std::string() : buttons.front().Caption;
    std::string notice;
    for (DocumentEntry& entry : documents) {
        TFileData& document = *entry.Data;
        const auto recorded = std::find_if(record.begin(), record.end(), [&](const auto& name) {
            return name.first == document.Serial;
        });
        if (recorded == record.end()) {
            // Opened while the editor was open.
            document.Encoding = firstLetter;
            continue;
        }
        const auto button =
            std::find_if(buttons.begin(), buttons.end(),
                         [&](const ButtonCaption& b) { return b.Caption == recorded->second; });
        if (button != buttons.end()) {
            document.Encoding = button->Letter;
        } else {
            document.Encoding = firstLetter;
            notice += "\r\n" + entry.Name + " : " + recorded->second + " -> " + firstCaption;
        }
    }
    return notice;
}

} // namespace mv
