import QtQuick
import Lumex
import Lumex.Widgets

// One currency's row on the debug screen: three buttons that take away, the balance with the currency's icon, and
// three buttons that add.
Row {
    id: root
    spacing: Theme.gap
    height: Theme.controlHeight
    // The step buttons share what the container's width leaves beside the balance.
    readonly property real stepWidth: parent ? Math.max(100, Math.min(170, (parent.width - amount.width - 6 * spacing) / 6)) : 150

    Script {
        type: "CurrencyGroupPoolable"
        fields: ({ incrementButtons: [plus0, plus1, plus2], decrementButtons: [minus0, minus1, minus2], debugWidget: amount })
    }

    GameButton { id: minus0; objectName: "decrement0"; width: root.stepWidth; colour: Theme.stop; caption.font.pixelSize: Theme.smallTextSize }
    GameButton { id: minus1; objectName: "decrement1"; width: root.stepWidth; colour: Theme.stop; caption.font.pixelSize: Theme.smallTextSize }
    GameButton { id: minus2; objectName: "decrement2"; width: root.stepWidth; colour: Theme.stop; caption.font.pixelSize: Theme.smallTextSize }
    Widget_Debug { id: amount; width: 240 }
    GameButton { id: plus0; objectName: "increment0"; width: root.stepWidth; caption.font.pixelSize: Theme.smallTextSize }
    GameButton { id: plus1; objectName: "increment1"; width: root.stepWidth; caption.font.pixelSize: Theme.smallTextSize }
    GameButton { id: plus2; objectName: "increment2"; width: root.stepWidth; caption.font.pixelSize: Theme.smallTextSize }
}
