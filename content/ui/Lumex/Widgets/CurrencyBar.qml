import QtQuick
import Lumex

// A row of the top bar's currency counters, one for each currency the row names, which open the shop or the
// warehouse when tapped. Its height is the counters' own: a counter taken from the pool is centred on the row, so an
// empty row of no height would set it half a counter too high.
Row {
    id: root
    property var currencies: []
    // A row kept beside the bar where a currency the bar lacks shows for a moment, while a reward flies to it, so
    // that the counters a player reads do not move; without one such a counter joins this row.
    property Item momentRoom: null
    height: 72
    spacing: Theme.gap
    layoutDirection: Qt.RightToLeft

    Script {
        type: "CurrencyInteractiveWidgetController"
        fields: root.momentRoom ? ({ container: root, includeCurrencies: root.currencies, momentContainer: root.momentRoom })
                                : ({ container: root, includeCurrencies: root.currencies })
    }
}
