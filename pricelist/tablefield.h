#pragma once

#include <QString>
#include <QVariant>

// One column of the open table as the grid edits it and the writes store it.
struct TableField {
    // What the column holds, from its declared type.
    enum Kind { Integer, Real, Numeric, Text, Any };

    QString name; // spelled as the table spells it
    Kind kind = Any;
    // The database assigns the value (the key "Код"): the grid cannot change it.
    bool readOnly = false;

    // Whether a typed character can be part of a value of this column.
    bool acceptsChar(QChar c) const;
    // The value a typed text stands for: nothing for an empty text, a number where the text
    // is one and the column holds numbers, else the text itself (the database decides
    // whether it can be stored).
    QVariant fromText(const QString &text) const;
    // How a stored value is shown and edited.
    static QString text(const QVariant &value);
};
