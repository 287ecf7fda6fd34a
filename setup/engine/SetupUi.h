#pragma once
// What the engine needs from the face of the setup: questions, the internal
// error report and the progress display. The wizard implements it; the tests
// answer with scripts.

#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>

namespace qk::setup {

enum class Buttons { kOk, kOkCancel, kYesNo };
inline constexpr int kAnswerOk = 1;  // OK or Yes
inline constexpr int kAnswerCancel = 2;

// The numbered modules of the internal error report.
enum Module : int { kModuleEntry = 1, kModulePages = 2, kModuleEngine = 3, kModuleFrame = 4, kModuleSystem = 5 };

class ISetupUi {
public:
    virtual ~ISetupUi() = default;
    // A message box captioned "Error" with the text; answers kAnswerOk or kAnswerCancel.
    virtual int Ask(const QString& text, Buttons buttons) = 0;
    // A message box with its own caption and an OK button.
    virtual void Tell(const QString& caption, const QString& text) = 0;
    // The error report dialog with string 20, or 21 when a status is given.
    virtual void ReportInternal(int module, int line, std::optional<uint32_t> status) = 0;
};

class IProgressSink {
public:
    virtual ~IProgressSink() = default;
    virtual void SetPosition(int percent) = 0;
    virtual void SetText(const QString& text) = 0;
};

// The text of the internal error report.
QString InternalReportText(int module, int line, std::optional<uint32_t> status);

}  // namespace qk::setup
