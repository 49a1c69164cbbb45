import QtQuick

// A counter of a resource held, in the top bar's warehouse.
CurrencyGroup {
    width: 200
    height: 64
}
