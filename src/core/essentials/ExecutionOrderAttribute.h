#pragma once

// A marker that carries an update order for a class that wants one.
struct ExecutionOrderAttribute {
    explicit constexpr ExecutionOrderAttribute(int executionOrder) : ExecutionOrder(executionOrder) {}

    int ExecutionOrder;
};
