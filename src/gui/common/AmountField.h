#pragma once

#include <QDoubleSpinBox>

// An amount field shown as "#,0.00" with the regional separators; typing
// takes either separator as the decimal one. Negative amounts show in red.
class AmountField final : public QDoubleSpinBox {
    Q_OBJECT
public:
    explicit AmountField(QWidget* parent = nullptr);

    QString textFromValue(double value) const override;
    double valueFromText(const QString& text) const override;
    QValidator::State validate(QString& input, int& pos) const override;
    void fixup(QString& input) const override;
};
