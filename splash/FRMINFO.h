#pragma once

#include <QDialog>

// The information window: the program's name and its notice; only its button closes it.
class FRMINFO : public QDialog {
    Q_OBJECT

public:
    explicit FRMINFO(QWidget *parent = nullptr);
};
