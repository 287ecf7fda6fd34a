#pragma once
// CElPosInfo: one walk over the form elements of a document, its frames (up
// to five levels) and the image buttons of the top document, in the order that
// capture and filling share.

#include <memory>
#include <string>

#include "automation/IeAutomation.h"

namespace qk {

class CElPosInfo {
public:
    static constexpr int kLevels = 5;

    CElPosInfo() = default;
    ~CElPosInfo() { DestroyData(false); }
    CElPosInfo(const CElPosInfo&) = delete;
    CElPosInfo& operator=(const CElPosInfo&) = delete;

    // Starts a walk on the document. Automation failures propagate.
    void Init(ie::IHtmlDocument& document);
    // The next element, or nullptr when the walk is over.
    std::unique_ptr<ie::IHtmlElement> GetNext();
    // Makes the next form with elements current (descending into frames).
    void PrepareNextForm();
    // Restarts the walk on the same document.
    void ResetPos();
    void DestroyData(bool keepRoot);

    // The address of the document whose form the last element came from.
    std::string DocumentUrl();
    // Number of GetNext calls since Init or ResetPos.
    int WalkPos() const { return m_walkPos; }

private:
    std::unique_ptr<ie::IHtmlFramesCollection> m_frames[kLevels];
    std::unique_ptr<ie::IHtmlFormCollection> m_rootForms;
    ie::IHtmlDocument* m_rootDoc = nullptr;                 // borrowed for the walk
    std::unique_ptr<ie::IHtmlDocument> m_frameDoc;          // the frame of the current forms
    std::unique_ptr<ie::IHtmlFormCollection> m_frameForms;  // the current forms when they are a frame's
    ie::IHtmlFormCollection* m_curForms = nullptr;
    std::unique_ptr<ie::IHtmlFormElement> m_curForm;
    std::unique_ptr<ie::IHtmlElementCollection> m_inputs;
    int m_level = 0;
    int m_frameCount[kLevels] = {};
    int m_framePos[kLevels] = {};
    int m_nFms = 0;
    int m_nextForm = 0;
    int m_nElems = 0;
    int m_nextElem = 0;
    int m_walkPos = 0;
    int m_nImgs = 0;
    int m_nextImg = 0;
};

}  // namespace qk
