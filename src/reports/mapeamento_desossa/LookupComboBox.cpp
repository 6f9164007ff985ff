// A drop-down list over the rows of a list data set, chosen by key.
#include "LookupComboBox.h"

#include "platform/data/DataSet.h"
#include "platform/data/Field.h"

#include <QSignalBlocker>

namespace korva {

// Mirrors a data set's rows as combo items, each holding the row's key as a number. A choice by
// the user or by code ends in setKeyValue(), which moves both the box and the data set's cursor.
// Items keep the order of the rows, so item index and record number must stay in step until the
// next reload().
LookupComboBox::LookupComboBox(QWidget* parent)
    : QComboBox(parent) {
    setEditable(false);
    connect(this, &QComboBox::activated, this, &LookupComboBox::chooseRow);
}

void LookupComboBox::setListSource(DataSet* list, const QString& keyField,
                                   const QString& listField) {
    m_list = list;
    m_keyField = keyField;
    m_listField = listField;
}

void LookupComboBox::reload() {
    const QSignalBlocker blocker(this);
    clear();
    if (!m_list || !m_list->active())
        return;
    // Filling the items moves the cursor, so the row is remembered and restored in case the kept
    // key matches nothing.
    const qsizetype current = m_list->recNo();
    for (m_list->first(); !m_list->eof(); m_list->next()) {
        addItem(m_list->fieldByName(m_listField).asString(),
                m_list->fieldByName(m_keyField).asFloat());
    }
    if (current > 0)
        m_list->setRecNo(current);
    setKeyValue(m_keyValue);
}

void LookupComboBox::setKeyValue(const QVariant& key) {
    m_keyValue = key;
    int found = -1;
    if (key.isValid()) {
        const double wanted = key.toDouble();
        for (int i = 0; i < count() && found < 0; ++i) {
            if (itemData(i).toDouble() == wanted)
                found = i;
        }
    }
    const QSignalBlocker blocker(this);
    setCurrentIndex(found);
    // Items count from 0 and records from 1: item 2 is record 3.
    if (found >= 0 && m_list && m_list->active())
        m_list->setRecNo(found + 1);
}

void LookupComboBox::chooseRow(int index) {
    if (index >= 0)
        setKeyValue(itemData(index));
}

} // namespace korva
