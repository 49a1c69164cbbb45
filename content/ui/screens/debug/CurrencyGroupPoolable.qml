import QtQuick
import Lumex
import Lumex.Widgets

// One currency's row on the debug screen: three buttons that take away, the balance with the currency's icon, and
// three buttons that add.
Row {
    id: root
    spacing: Theme.gap
    height: Theme.controlHeight

    Script {
        type: "CurrencyGroupPoolable"
        fields: ({ incrementButtons: [plus0, plus1, plus2], decrementButtons: [minus0, minus1, minus2], debugWidget: amount })
    }

    GameButton { id: minus0; objectName: "decrement0"; width: 150; colour: Theme.stop }
    GameButton { id: minus1; objectName: "decrement1"; width: 150; colour: Theme.stop }
    GameButton { id: minus2; objectName: "decrement2"; width: 150; colour: Theme.stop }
    Widget_Debug { id: amount }
    GameButton { id: plus0; objectName: "increment0"; width: 150 }
    GameButton { id: plus1; objectName: "increment1"; width: 150 }
    GameButton { id: plus2; objectName: "increment2"; width: 150 }
}
