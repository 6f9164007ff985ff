// A drop-down list over the rows of a list data set, chosen by key.
#pragma once

#include <QComboBox>
#include <QVariant>

namespace korva {

class DataSet;

/// Shows the list field of every row of an open data set and keeps the data set's current row
/// on the chosen item, so code that reads the list's current row reads the user's choice.
/// The key value is the key field of the chosen row; a key no row carries chooses nothing
/// (the box shows empty) and is kept as the key value.
class LookupComboBox : public QComboBox {
    Q_OBJECT

public:
    explicit LookupComboBox(QWidget* parent = nullptr);

    /// The list source, its key field and list field (as the data set names them).
    void setListSource(DataSet* list, const QString& keyField, const QString& listField);
    /// Fills the items from the list's rows (call after the list opens).
    void reload();

    QVariant keyValue() const { return m_keyValue; }
    /// Chooses the first row whose key equals key (compared as numbers).
    void setKeyValue(const QVariant& key);

private:
    void chooseRow(int index);

    DataSet* m_list = nullptr;
    QString m_keyField;
    QString m_listField;
    QVariant m_keyValue;
};

} // namespace korva
