// A row of stars: `count` of them filled out of `maximum`.
import QtQuick

Row {
    property int count: 0
    property int maximum: 5
    property int size: 30
    spacing: 2
    Repeater {
        model: parent.maximum
        Icon {
            key: index < count ? "Icon_LevelStar_Gold" : "Icon_LevelStar_Gold_Empty"
            width: size
            height: size
        }
    }
}
