import QtQuick

// A counter of a top-bar currency row.
CurrencyGroup {}
