#pragma once
// A date box that may stay blank: typed as dd/mm/yyyy; data() is a null QDate while it is
// blank or incomplete, so a blank date is stored empty.

#include <QDate>
#include <QLineEdit>

class DataEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit DataEdit(QWidget* parent = nullptr);
    QDate data() const;
    void setData(const QDate& d);
    bool vazia() const;
};
