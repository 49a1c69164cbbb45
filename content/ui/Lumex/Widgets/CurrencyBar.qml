import QtQuick
import Lumex

// A row of the top bar's currency counters, one for each currency the row names, which open the shop or the
// warehouse when tapped. Its height is the counters' own: a counter taken from the pool is centred on the row, so an
// empty row of no height would set it half a counter too high.
Row {
    id: root
    property var currencies: []
    height: 72
    spacing: Theme.gap
    layoutDirection: Qt.RightToLeft

    Script {
        type: "CurrencyInteractiveWidgetController"
        fields: ({ container: root, includeCurrencies: root.currencies })
    }
}
