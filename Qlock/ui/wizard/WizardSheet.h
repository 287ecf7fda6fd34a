#pragma once
// CNewPSWiz: the wizard sheet both wizards are built on. It holds the page
// chain: the first page is made at the start, each further page when Next
// asks for it by the successor's page code, pages after the current one are
// dropped when the user went back and chose otherwise, and a chain never
// grows past ten pages. Every page shows its side picture.

#include <QDialog>
#include <functional>
#include <memory>
#include <vector>

#include "wizard/PageChain.h"

class QLabel;
class QPushButton;
class QStackedWidget;

namespace qk {
class ResourceLibrary;
}

namespace qk::ui {

class CNewPSWiz;

class CWizardPage : public QWidget {
    Q_OBJECT
public:
    // `code`: the page's template number; the side pictures (0: none).
    CWizardPage(int code, uint32_t largePicture, uint32_t smallPicture);
    int Code() const { return m_code; }
    uint32_t LargePicture() const { return m_large; }
    uint32_t SmallPicture() const { return m_small; }

    // Becoming the current page: load the controls, set the buttons.
    virtual void OnShow() = 0;
    // Leaving it for another page or the end (timers stop here).
    virtual void OnLeave() {}
    // Next: store the fields; false keeps the page.
    virtual bool OnNext() { return true; }
    // The code of the page after this one (valid after OnNext); 0 for none.
    virtual int Successor() const { return 0; }
    // Finish: store and check; false keeps the wizard open.
    virtual bool OnFinish() { return true; }

protected:
    CNewPSWiz* Sheet() const;

private:
    int m_code;
    uint32_t m_large, m_small;
};

class CNewPSWiz : public QDialog {
    Q_OBJECT
public:
    enum Buttons { kBack = 1, kNext = 2, kFinish = 4 };
    using PageFactory = std::function<std::unique_ptr<CWizardPage>(int code)>;

    CNewPSWiz(const QString& caption, int firstCode, PageFactory factory, const ResourceLibrary* resources,
              QWidget* parent = nullptr);
    ~CNewPSWiz() override;

    // Which of Back, Next and Finish are offered (Finish takes Next's place).
    void SetButtons(int buttons);
    int ButtonsShown() const { return m_buttons; }
    CWizardPage* CurrentPage() const;
    const wizard::CPageChain& Chain() const { return m_chain; }

    void Next();
    void Back();
    void Finish();

protected:
    void showEvent(QShowEvent* event) override;
    void reject() override;

private:
    void ShowCurrent();
    void ShowPicture();

    wizard::CPageChain m_chain;
    PageFactory m_factory;
    const ResourceLibrary* m_resources;
    std::vector<std::unique_ptr<CWizardPage>> m_pages;
    bool m_started = false;
    int m_buttons = 0;
    QLabel* m_picture;
    QStackedWidget* m_stack;
    QPushButton* m_back;
    QPushButton* m_next;
    QPushButton* m_finish;
};

}  // namespace qk::ui
