#pragma once
// Small builders shared by the page description tests.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "pagedesc/IePageInfo.h"
#include "stream/PwdStream.h"

namespace qk {

using Bytes = std::vector<uint8_t>;

// The bytes a store wrote after the stream's 4-byte header word.
template <class T>
Bytes BlockOf(const T& object, int version) {
    CPwdStream s;
    object.StoreToStream(s, version);
    return Bytes(s.Buffer() + 4, s.Buffer() + s.Size());
}

// A readable stream: a header word followed by a block.
struct StreamOver {
    explicit StreamOver(const Bytes& block, uint32_t header = CPwdStream::kHeaderWord) {
        bytes = {uint8_t(header), uint8_t(header >> 8), uint8_t(header >> 16), uint8_t(header >> 24)};
        bytes.insert(bytes.end(), block.begin(), block.end());
        stream = std::make_unique<CPwdStream>(bytes.data(), bytes.size());
    }
    Bytes bytes;
    std::unique_ptr<CPwdStream> stream;
};

inline std::unique_ptr<CIeElementDesc> TextElement(int type, const std::string& name, const std::string& value) {
    auto e = std::make_unique<CIeElementDesc>(type, name);
    e->SetText(value);
    e->MakeElementId();
    return e;
}

inline std::unique_ptr<CIeElementDesc> RadioGroup(const std::string& name, std::vector<std::string> values, int sel) {
    auto e = std::make_unique<CIeElementDesc>(ie::kElRadio, name);
    auto radio = std::make_unique<CIeElemRadioDesc>();
    radio->NewGroup();
    for (auto& v : values) radio->AddGroupValue(v);
    radio->SetSelIndex(sel);
    e->SetRadio(std::move(radio));
    e->MakeElementId();
    return e;
}

inline std::unique_ptr<CIeElementDesc> Selection(const std::string& name, int sel, int options) {
    auto e = std::make_unique<CIeElementDesc>(ie::kElSelect, name);
    auto desc = std::make_unique<CIeElemSelDesc>();
    for (int i = 0; i < options; ++i) {
        auto item = std::make_unique<CIeSelOptItem>();
        item->text = "Option " + std::to_string(i);
        item->value = "v" + std::to_string(i);
        item->index = i;
        desc->AddItem(std::move(item));
    }
    desc->SetSelIndex(sel);
    desc->SetPageOptCount(options);
    e->SetSel(std::move(desc));
    e->MakeElementId();
    return e;
}

// A login page with one element of every stored type.
inline std::unique_ptr<CIePageInfo> EveryTypePage() {
    auto page = std::make_unique<CIePageInfo>();
    page->SetAddress("http://127.0.0.1:8080/login.html");
    page->SetTitle("Sign in");
    page->SetSubmit("Isub_Go");
    page->AddElement(TextElement(ie::kElText, "user", "bob"));
    page->AddElement(TextElement(ie::kElPassword, "pass", "Hunter2!"));
    auto check = std::make_unique<CIeElementDesc>(ie::kElCheckBox, "keep");
    check->SetChecked(1);
    page->AddElement(std::move(check));
    page->AddElement(RadioGroup("sex", {"m", "f", "x"}, 1));
    auto single = std::make_unique<CIeElementDesc>(ie::kElRadio, "agree");
    auto button = std::make_unique<CIeElemRadioDesc>();
    button->SetValue("yes");
    button->SetChecked(1);
    single->SetRadio(std::move(button));
    page->AddElement(std::move(single));
    page->AddElement(Selection("lang", 2, 3));
    for (int type : {ie::kElButton, ie::kElSubmit, ie::kElReset, ie::kElImage})
        page->AddElement(std::make_unique<CIeElementDesc>(type, "b" + std::to_string(type)));
    for (const auto& e : page->Elements()) e->MakeElementId();
    return page;
}

}  // namespace qk
