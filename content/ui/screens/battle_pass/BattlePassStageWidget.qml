import QtQuick
import Lumex

// A stage's marker on the track: its number in a disc that turns gold once reached, and a check once its rewards are
// claimed.
Item {
    id: root
    width: 200
    height: 88

    Script { type: "BattlePassStageWidget"; fields: ({ stageText: number, reachedPanel: reached, checkmarkObject: check }) }

    RoundedBox {
        anchors.centerIn: parent
        width: 80
        height: 80
        radius: 40
        color: Theme.card
        borderColor: Theme.lip
        borderWidth: 4
    }
    RoundedBox {
        id: reached
        anchors.centerIn: parent
        width: 80
        height: 80
        radius: 40
        color: Theme.gold
        borderColor: Theme.card
        borderWidth: 4
    }
    Heading {
        id: number
        anchors.centerIn: parent
        font.pixelSize: Theme.largeTextSize
        wrapMode: Text.NoWrap
    }
    Icon {
        id: check
        key: "Icon_Check"
        width: 40
        height: 40
        x: root.width / 2 + 20
        y: 0
    }
}
