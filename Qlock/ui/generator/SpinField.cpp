/*
 * Builds a line edit with two small arrow buttons beside it and turns clicks and the Up and Down
 * keys into steps of one. Both paths end in StepBy, which reads the text, clamps the stepped
 * number to the range and signals TextEdited as typing does.
 */
#include "generator/SpinField.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

#include "common/field_number.h"

namespace qk::ui {

CSpinField::CSpinField(int minimum, int maximum, QWidget* parent)
    : QWidget(parent), m_minimum(minimum), m_maximum(maximum), m_edit(new QLineEdit(this)) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(1);
    m_edit->setMaximumWidth(80);
    row->addWidget(m_edit);
    auto* arrows = new QVBoxLayout;
    arrows->setSpacing(0);
    for (int step : {1, -1}) {
        auto* button = new QToolButton(this);
        button->setArrowType(step > 0 ? Qt::UpArrow : Qt::DownArrow);
        button->setAutoRepeat(true);
        button->setFocusPolicy(Qt::NoFocus);
        button->setFixedSize(16, 11);
        // The arrows are for the pointer; keyboard and screen reader users have the field and its keys.
        button->setAccessibleName(step > 0 ? QStringLiteral("Up") : QStringLiteral("Down"));
        connect(button, &QToolButton::clicked, this, [this, step] { StepBy(step); });
        arrows->addWidget(button);
    }
    row->addLayout(arrows);
    row->addStretch(1);
    setFocusProxy(m_edit);
    // A label's mnemonic only moves the focus to a buddy that takes focus; the field passes it on.
    setFocusPolicy(m_edit->focusPolicy());
    // The line edit has the focus and gets the keys first, so they are caught by a filter on it.
    m_edit->installEventFilter(this);
    connect(m_edit, &QLineEdit::textEdited, this, &CSpinField::TextEdited);
}

QString CSpinField::Text() const { return m_edit->text(); }

void CSpinField::SetText(const QString& text) { m_edit->setText(text); }

// With a range of 4 to 128, "3" stepped up gives 4 and "129" stepped down gives 128.
void CSpinField::StepBy(int steps) {
    const auto current = FieldNumber(Text().toStdString());
    // Text that is no number starts one step outside the minimum, so either direction lands on the
    // minimum. The cap keeps a huge number from overflowing int.
    const int from = current ? static_cast<int>(std::min<uint32_t>(*current, 100000)) : m_minimum - steps;
    SetText(QString::number(std::clamp(from + steps, m_minimum, m_maximum)));
    // QLineEdit::setText does not emit textEdited, so the signal is sent by hand.
    emit TextEdited();
}

bool CSpinField::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_edit && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Up || key == Qt::Key_Down) {
            StepBy(key == Qt::Key_Up ? 1 : -1);
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

}  // namespace qk::ui
