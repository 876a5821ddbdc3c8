#include "batch/batch_detect.h"

#include "encodings/unicode.h"
#include "util/plain_file.h"

namespace mv {

std::string EncodingLabel(int number, const ConversionTables& tables) {
    if (number >= 0 && number < tables.ActiveCodingCount &&
        static_cast<size_t>(number) < tables.UpperShortNames.size())
        return tables.UpperShortNames[static_cast<size_t>(number)];
    if (number == kUndecided) return "- - -";
    if (number == kUtf16) return "Uni";
    return "???";
}

int DetectBlock(Detector& detector, std::string_view block) {
    const size_t pairs = block.size() / 2;
    size_t wide = 0;
    for (size_t i = 0; i < pairs; ++i) {
        const char high = block[2 * i + 1];
        if (high == '\x00' || high == '\x04') ++wide;
    }
    if (wide > block.size() / 3) return kUtf16;
    // The engine answers kUndecided when it refuses, which would make the file look like one in
    // the base encoding; so a busy engine is not asked.
    if (detector.engine.IsBusy()) return kNotDetectedNow;
    return detector.engine.DetectEncoding(block, detector.options, detector.identity,
                                          detector.work);
}

FileDetection DetectFileEncoding(Detector& detector, const std::filesystem::path& path) {
    FileDetection result;
    PlainFileReader file(path);
    if (!file.IsOpen()) return result;
    result.size = file.FileSize();
    result.stamp = file.Stamp();

    constexpr size_t kBlock = 4096;
    char block[kBlock + 4];
    Utf8Scan utf8; // stays open until the file shows it is no UTF-8
    int number = kUndecided;
    bool settled = false; // a block gave more than kUndecided
    for (;;) {
        const ssize_t n = file.ReadBlock(block, kBlock);
        if (n < 0) return result;
        if (n == 0) break;
        const std::string_view data(block, static_cast<size_t>(n));
        if (!settled) {
            number = DetectBlock(detector, data);
            if (number == kNotDetectedNow) {
                result.status = FileDetection::Status::EngineBusy;
                return result;
            }
            settled = number != kUndecided;
        }
        if (utf8.StillValid()) utf8.Add(data);
        if (settled && !utf8.StillValid()) break;
    }
    if (number != kUtf16 && utf8.Finish()) number = kNoneFits;
    result.status = FileDetection::Status::Detected;
    result.number = number;
    result.label = EncodingLabel(number, detector.engine.Tables);
    result.numberText = std::to_string(number);
    result.noneFits = number == kNoneFits;
    return result;
}

} // namespace mv
