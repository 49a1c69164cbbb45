import QtQuick
import Lumex

// The buy button of a store item, with the reason under it when the item cannot be bought here. Code writes the
// button's caption, price and state from the item.
Column {
    id: root
    spacing: 6

    property alias button: buy
    property alias buttonName: buy.objectName
    property alias variant: buy.variant

    Script { type: "BuySection"; fields: ({ buyButton: buy, noteText: note }) }

    PriceButton {
        id: buy
        width: root.width
        variant: "go"
    }
    Label {
        id: note
        width: root.width
        horizontalAlignment: Text.AlignHCenter
        color: Theme.muted
        font.pixelSize: Theme.smallTextSize - 4
        maximumLineCount: 2
        elide: Text.ElideRight
    }
}
