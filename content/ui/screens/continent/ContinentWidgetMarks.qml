import QtQuick
import Lumex

// The two marks in the top corner of a destination's widget on the continent: a tick for a trip that has ended, a
// train for trains on their way.
Item {
    id: root
    anchors.fill: parent
    property alias delivery: delivery
    property alias done: done

    RoundedBox {
        id: done
        width: 52
        height: 52
        radius: 26
        x: parent.width - width + 10
        y: -10
        color: Theme.go
        borderColor: Theme.card
        borderWidth: 4
        Icon { key: "Icon_Check"; anchors.centerIn: parent; width: 30; height: 30 }
    }
    RoundedBox {
        id: delivery
        width: 52
        height: 52
        radius: 26
        x: parent.width - width + 10
        y: -10
        color: Theme.premium
        borderColor: Theme.card
        borderWidth: 4
        Icon { key: "Icon_Train"; anchors.centerIn: parent; width: 32; height: 32 }
    }
}
