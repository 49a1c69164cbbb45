import QtQuick
import Lumex

// A row of the top bar's currency counters, one for each currency the row names, which open the shop or the
// warehouse when tapped.
Row {
    id: root
    property var currencies: []
    spacing: Theme.gap
    layoutDirection: Qt.RightToLeft

    Script {
        type: "CurrencyInteractiveWidgetController"
        fields: ({ container: root, includeCurrencies: root.currencies })
    }
}
