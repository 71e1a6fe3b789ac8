#pragma once

#include <gtest/gtest.h>

#include "LocalService.h"
#include "base/Json.h"
#include "net/HttpClient.h"

// A fresh in-process service per test, and a client with a short time-out.
class ServiceFixture : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(service.start(0));
    client.setTimeout(10);
  }

  net::HttpResponse post(const std::string& endpoint, const net::HttpClient::Form& form) {
    return client.postForm(service.baseUrl() + endpoint, form);
  }

  // The decoded JSON answer of an endpoint; fails the test when it is not a text/html JSON object.
  base::Value call(const std::string& endpoint, const net::HttpClient::Form& form) {
    auto response = post(endpoint, form);
    EXPECT_TRUE(response.transportOk()) << response.errorDescription;
    EXPECT_EQ(response.status, 200);
    EXPECT_EQ(response.contentTypeHeader, "text/html");
    auto json = base::parseJson(response.body);
    EXPECT_TRUE(json.ok()) << json.error;
    EXPECT_TRUE(json.value.isDict()) << response.body;
    return json.value;
  }

  localservice::LocalService service;
  net::HttpClient client;
};
