#pragma once
// A number field with spin arrows. The arrows (and the Up and Down keys) step
// within [minimum, maximum]; the text itself is free, so that a typed "3",
// "129" or "12a" reaches the owner's check and its message instead of being
// corrected silently, as a spin box would.

#include <QWidget>

class QLineEdit;

namespace qk::ui {

class CSpinField final : public QWidget {
    Q_OBJECT
public:
    CSpinField(int minimum, int maximum, QWidget* parent = nullptr);
    QString Text() const;
    void SetText(const QString& text);
    void StepBy(int steps);
    QLineEdit* Edit() const { return m_edit; }

signals:
    void TextEdited();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    int m_minimum, m_maximum;
    QLineEdit* m_edit;
};

}  // namespace qk::ui
