#include "ui/Window.h"

#include <QMetaObject>

#include "ui/Texts.h"

// The pending field: the one field whose text the user changed and that is not
// stored yet. Every way a field changes marks it; it is stored before anything
// else the user does reaches the window, and before OK and Apply.

namespace kesr::ui {

void Window::fieldEdited(int id)
{
    if (m_pendingField != -1 && m_pendingField != id)
        commitPending();
    m_pendingField = id;
    dispatch(id, Notify::EditChanged);
    // A key's release commits what it typed; a change without a key (the field's menu, a
    // middle-click paste, a drop, an input method) is committed as soon as the field has
    // finished it, before anything else the user does can reach the window.
    if (id != m_keyField)
        QMetaObject::invokeMethod(
            this,
            [this, id] {
                if (m_pendingField == id)
                    commitPending();
            },
            Qt::QueuedConnection);
}

void Window::commitPending()
{
    const int field = m_pendingField;
    m_pendingField = -1;
    if (field != -1)
        commitField(field);
}

BoundedResult Window::readBounded(
    int id, std::int64_t current, std::int64_t min, std::int64_t max, bool isSigned, FieldWidth width)
{
    const QString typed = text(id).left(kBoundedTextLength);
    BoundedResult result = applyBoundedNumber(toCp1252(typed), current, min, max, isSigned, width);
    if (result.text)
        setText(id, fromCp1252(*result.text));
    return result;
}

} // namespace kesr::ui
