#pragma once
// A small in-memory document tree behind the automation interface, for the
// walker rules that a live browser cannot be made to show on demand (a frame
// whose document cannot be taken). Elements are named inputs.

#include <memory>
#include <string>
#include <vector>

#include "automation/IeAutomation.h"

namespace qk::fakedom {

struct Doc {
    std::vector<std::vector<std::string>> forms;  // input names per form
    std::vector<std::string> images;              // image buttons outside forms
    std::vector<std::shared_ptr<Doc>> frames;
    bool broken = false;  // taking this frame's document fails
    std::string url = "fake:";
};

std::unique_ptr<ie::IHtmlDocument> MakeDocument(std::shared_ptr<Doc> doc);

}  // namespace qk::fakedom
